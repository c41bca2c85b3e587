// runs.cpp -- (being written)
