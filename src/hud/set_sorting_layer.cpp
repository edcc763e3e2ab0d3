/*
 * Finds the one renderer on the node that the chosen type names and overwrites its sorting layer
 * and order together.
 */
#include "hud/set_sorting_layer.hpp"

#include "host/node.hpp"
#include "host/render.hpp"

namespace Zarvo {

void SetSortingLayer::Refresh() {
    host::Sorting* sorting = nullptr;
    switch (type) {
        case SortingLayerType::Mesh:
            if (auto* sprite = node().GetComponent<host::SpriteRenderer>())
                sorting = &sprite->sorting;
            break;
        case SortingLayerType::Particle:
            if (auto* particles = node().GetComponent<host::ParticleSystem>())
                sorting = &particles->sorting;
            break;
        case SortingLayerType::Trail:
            if (auto* line = node().GetComponent<host::LineRenderer>()) sorting = &line->sorting;
            break;
    }
    // A node without that renderer is left as it was, and no other kind is tried.
    if (sorting) *sorting = {sortingLayerName, sortingOrder};
}

}  // namespace Zarvo
