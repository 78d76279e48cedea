#pragma once
// Identity of a piece object: its index in the puzzle's piece list.
#include <cstdint>

#include "engine/scene/component.hpp"

class PieceInfo : public engine::Component {
public:
    ENGINE_CLONEABLE(PieceInfo)
    void on_enable() override;

    std::int32_t pieceId = 0;
};
