// game.cpp -- (being written)
