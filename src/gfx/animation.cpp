// animation.cpp -- (being written)
