/*
 * Sets up a component's built-in actions in a fixed order: they are made, then looked up, then
 * connected.
 */
#include "uWndComponent.h"

TVxActionComponent::TVxActionComponent(QObject* Owner) : TCustomVxActionList(Owner) {}

void TVxActionComponent::Loaded() {
    CreateActions();
    FindActions();
    ConnectActions();
}
