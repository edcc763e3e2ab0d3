#pragma once

#include "host/component.hpp"

#include <string>

namespace Zarvo {

/// Puts a drawing of its object in front of or behind others: at start it gives the chosen
/// renderer of the object (its sprite, its particles or its trail of lines) a sorting layer
/// and an order within it.
class SetSortingLayer : public host::Component {
  public:
    enum class SortingLayerType { Mesh = 0, Particle = 1, Trail = 2 };

    SetSortingLayer(SortingLayerType rendererType, std::string layer, int order)
        : type(rendererType), sortingLayerName(std::move(layer)), sortingOrder(order) {}

    SortingLayerType type = SortingLayerType::Mesh;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    /// Applies the layer and the order now.
    void Refresh();

    void Start() override { Refresh(); }
};

}  // namespace Zarvo
