// Toggle: an on/off switch that tells its bound handlers when it changes.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/registry.h"
#include "platform/engine/values.h"

namespace iron {

class Toggle : public Component {
  public:
    bool interactable = true;
    /// Called in order whenever the value changes. A handler without an argument of its own
    /// gets the new value as an int, 1 on and 0 off.
    std::vector<Binding> onValueChanged;
    /// Shown while the toggle is on (its check mark), when set.
    ObjectRef checkmark;

    bool isOn() const { return isOn_; }
    /// Changes the value; when it really changes, the handlers run now.
    void setIsOn(bool on);
    /// Changes the value without telling anyone.
    void setIsOnSilently(bool on);
    /// What a tap does: flips the value. False when it is not interactable.
    bool press();

    void onActivate() override;
    static void describe(TypeBuilder<Toggle>& t);

  private:
    void showCheckmark();
    bool isOn_ = false;
};

}  // namespace iron
