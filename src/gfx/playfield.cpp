// playfield.cpp -- (being written)
