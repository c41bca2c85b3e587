// messages.cpp -- (being written)
