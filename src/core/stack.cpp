// stack.cpp -- (being written)
