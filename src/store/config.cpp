// config.cpp -- (being written)
