// startup.cpp -- (being written)
