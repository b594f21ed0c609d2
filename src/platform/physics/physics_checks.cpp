// What `ironshift check` says of bodies and colliders: every value the physics refuses at load.
#include "platform/data/data.h"
#include "platform/physics/physics.h"

namespace iron {

void registerPhysicsChecks() {
    registerGameCheck("Body and collider values", [](GameCheckContext& context) {
        for (const char* type : {"Body", "Collider"})
            for (Component* c : context.componentsOf(type))
                if (auto problem = physicsFieldProblem(*c))
                    context.report(*c, problem->field, problem->message);
    });
}

}  // namespace iron
