#pragma once

// The base of a component that brings its own built-in actions: it is an
// action list, and it makes, finds and wires those actions in three steps
// that descendants fill in.

#include "uSuperAction.h"

class TVxActionComponent : public TCustomVxActionList {
    Q_OBJECT
public:
    explicit TVxActionComponent(QObject* Owner = nullptr);

    // Nothing is read from a stream here: the built-in actions are made in
    // code. Whoever creates the component calls this once, after the
    // constructor, so that the descendant's steps run.
    virtual void Loaded();

    using TCustomVxActionList::PascalScript;
    using TCustomVxActionList::SetPascalScript;
    using TCustomVxActionList::SetSwitch;
    using TCustomVxActionList::Switch;

protected:
    // Binds the internal events of the built-in actions.
    virtual void ConnectActions() {}
    // Makes the built-in actions.
    virtual void CreateActions() {}
    // Looks the built-in actions up in the list, by InternalId.
    virtual void FindActions() {}
};
