// display.cpp -- (being written)
