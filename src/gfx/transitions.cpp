// transitions.cpp -- (being written)
