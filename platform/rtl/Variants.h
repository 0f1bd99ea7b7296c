#pragma once
// Variant is QVariant. A null QVariant of no type stands for Delphi's Unassigned;
// Null is a QVariant holding std::nullptr_t.
#include <QString>
#include <QVariant>

using Variant = QVariant;

Variant Null();
Variant Unassigned();
bool VarIsNull(const Variant &V);     // Null (also a typed null value)
bool VarIsEmpty(const Variant &V);    // Unassigned
bool VarIsClear(const Variant &V);    // Null or Unassigned
QString VarToStr(const Variant &V);   // "" for Null/Unassigned
