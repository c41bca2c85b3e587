// sound.cpp -- (being written)
