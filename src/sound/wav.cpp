// wav.cpp -- (being written)
