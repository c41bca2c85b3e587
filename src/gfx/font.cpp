// font.cpp -- (being written)
