#include "game/puzzle/model/PuzzleState.hpp"
