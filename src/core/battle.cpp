// battle.cpp -- (being written)
