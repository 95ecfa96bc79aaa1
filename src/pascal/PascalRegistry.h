// The host registry: declarations that the program gives as text (routines
// bound to C++ callables, types, constants), added to the host scope of the
// compilation under way.
#pragma once

#include "PascalChecker.h"

namespace pascal {

// Each answers true when the declaration was accepted. On failure nothing
// of the declaration stays declared and `error` says why ("';' expected but
// 'on' found at column 16").
bool RegisterRoutine(TChecker& checker, const QString& declaration, const THostFunction& function,
                     QString& error);
bool RegisterType(TChecker& checker, const QString& name, const QString& declaration,
                  QString& error);
bool RegisterConstant(TChecker& checker, const QString& name, const QString& typeName,
                      const TValue& value, QString& error);

}  // namespace pascal
