// controls.cpp -- (being written)
