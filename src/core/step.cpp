// step.cpp -- (being written)
