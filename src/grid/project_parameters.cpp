/*
 * Publishes the latest woken instance through main and withdraws it when destroyed.
 */
#include "grid/project_parameters.hpp"

namespace Zarvo {

ProjectParameters* ProjectParameters::main = nullptr;

void ProjectParameters::Awake() {
    main = this;
}

void ProjectParameters::OnDestroy() {
    if (main == this) main = nullptr;
}

}  // namespace Zarvo
