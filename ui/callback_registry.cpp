#include "ui/callback_registry.h"

#include <map>

#include "ui/toolkit_testing.h"

namespace ui
{
namespace
{

std::map<std::string, CtrlCallback> &ctrlCallbacks()
{
    static std::map<std::string, CtrlCallback> callbacks;
    return callbacks;
}

std::map<std::string, MenuCallback> &menuCallbacks()
{
    static std::map<std::string, MenuCallback> callbacks;
    return callbacks;
}

OperatorActionObserver &operatorActionObserver()
{
    static OperatorActionObserver observer;
    return observer;
}

struct ControlEventListeners {
    std::map<int, ControlEventListener> byNumber;
    int next = 1;
};

ControlEventListeners &controlEventListeners()
{
    static ControlEventListeners listeners;
    return listeners;
}

template <typename Callback>
Callback find(const std::map<std::string, Callback> &callbacks, const std::string &name)
{
    const auto found = callbacks.find(name);
    return found == callbacks.end() ? nullptr : found->second;
}

} // namespace

void registerCtrlCallback(const std::string &name, CtrlCallback fn)
{
    ctrlCallbacks()[name] = fn;
}

void registerMenuCallback(const std::string &name, MenuCallback fn)
{
    menuCallbacks()[name] = fn;
}

CtrlCallback findCtrlCallback(const std::string &name)
{
    return find(ctrlCallbacks(), name);
}

MenuCallback findMenuCallback(const std::string &name)
{
    return find(menuCallbacks(), name);
}

void setOperatorActionObserver(OperatorActionObserver observer)
{
    operatorActionObserver() = std::move(observer);
}

void notifyOperatorAction(int panel, int control, int event)
{
    if (const OperatorActionObserver &observer = operatorActionObserver())
        observer(panel, control, event);
}

int addControlEventListener(ControlEventListener listener)
{
    ControlEventListeners &listeners = controlEventListeners();
    listeners.byNumber[listeners.next] = std::move(listener);
    return listeners.next++;
}

void removeControlEventListener(int listener)
{
    controlEventListeners().byNumber.erase(listener);
}

// A copy, so that a listener may remove itself or another.
void notifyControlEvent(int panel, int control, int event)
{
    const std::map<int, ControlEventListener> listeners = controlEventListeners().byNumber;
    for (const auto &[number, listener] : listeners)
        listener(panel, control, event);
}

} // namespace ui

namespace ui::testing
{

CtrlCallback registeredCtrlCallback(const std::string &name)
{
    return findCtrlCallback(name);
}

MenuCallback registeredMenuCallback(const std::string &name)
{
    return findMenuCallback(name);
}

} // namespace ui::testing
