// theme.cpp -- (being written)
