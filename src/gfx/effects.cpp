// effects.cpp -- (being written)
