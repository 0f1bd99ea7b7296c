#pragma once
// TParametreEditorF ("Parametre Editörü"): picks a parameter of the catalogue for a report
// control. "Tamam" or a double click chooses the current row, "Parametre Bilgilerini
// Temizle" clears the parameter (both set FOK); "Vazgeç" leaves FOK false.
#include "platform/ui/Forms.h"

#include <QStringList>
#include <functional>

class QTreeWidget;
class TDkGenelCmp;

class TParametreEditorF : public TForm {
  Q_OBJECT
public:
  explicit TParametreEditorF(TDkGenelCmp *ADkGenel = nullptr, TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TParametreEditorF"); }

  QStringList ParametreList;
  QString FParametre;
  bool FOK = false;
  // The designer's translation of the captions (none: as written).
  std::function<QString(const QString &)> Translate;
  // The grid: PARAMORG ("Parametre") and PARAMTEXT ("Açıklama").
  QTreeWidget *Grid;

  // Fills the grid from ParametreList and goes to the row of FParametre (the form's show).
  void Load();

private:
  void Choose();
};
