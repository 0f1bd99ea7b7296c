/*
 * Declares a check box that chooses between two stored SQL conditions. The properties only store
 * their values; the condition is picked when a filter is asked for, so a change of state or text
 * counts from the next request. A request is answered only when its group equals the control's
 * own.
 */
#pragma once
// The filter check box: F_CheckedSQL while checked, F_UnCheckedSQL while not, each a ready
// condition (a blank one contributes nothing). The form's reset checks it as F_DefaultState
// says.
#include "dklib/controls/filter/DkFiltreCustomU.h"
#include "platform/ui/StdCtrls.h"

#include <memory>

class TDkFiltreCheckBox : public TCheckBox, public IDkFilterService {
  Q_OBJECT
  Q_PROPERTY(QString About READ About WRITE SetAbout)
  Q_PROPERTY(bool F_DefaultState READ F_DefaultState WRITE SetF_DefaultState)
  Q_PROPERTY(QString F_CheckedSQL READ F_CheckedSQL WRITE SetF_CheckedSQL)
  Q_PROPERTY(QString F_UnCheckedSQL READ F_UnCheckedSQL WRITE SetF_UnCheckedSQL)
  Q_PROPERTY(QString F_FiltreGrubu READ F_FiltreGrubu WRITE SetF_FiltreGrubu)
public:
  explicit TDkFiltreCheckBox(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TDkFiltreCheckBox"); }
  QString About() const { return QStringLiteral("s1.01"); }
  void SetAbout(const QString &) {}
  QString GetTanim() const;

  // Only stored here: setting it does not change the check mark.
  bool F_DefaultState() const { return FDefaultState; }
  void SetF_DefaultState(bool AValue) { FDefaultState = AValue; }
  const QString &F_CheckedSQL() const { return FCheckedSQL; }
  void SetF_CheckedSQL(const QString &AValue) { FCheckedSQL = AValue; }
  const QString &F_UnCheckedSQL() const { return FUnCheckedSQL; }
  void SetF_UnCheckedSQL(const QString &AValue) { FUnCheckedSQL = AValue; }
  const QString &F_FiltreGrubu() const { return FFiltreGrubu; }
  void SetF_FiltreGrubu(const QString &AValue) { FFiltreGrubu = AValue; }

  // Called without an argument, it answers only for a control whose group is empty, because the
  // groups are compared for equality.
  QString GetFilterCode(const QString &AFiltreGrubu = QString()) const;
  std::unique_ptr<TDkFilterServiceCriteria> GetFilterCodeEx(const QString &AFieldName,
                                                             const QString &AFilterGroup) override;

private:
  // Both filter methods read the state through this, so they cannot disagree on which condition
  // applies.
  QString StateSQL() const;

  bool FDefaultState = false;
  QString FCheckedSQL;
  QString FUnCheckedSQL;
  QString FFiltreGrubu;
};
