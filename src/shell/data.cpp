// data.cpp -- (being written)
