/*
 * Declares a filter control whose conditions are written out in advance, one text per radio item,
 * so the texts have to stand in the order of the items. Code fills them through the TStringList
 * accessors and the property system through the private QStringList pair; both reach the one list
 * the control owns.
 */
#pragma once
// The filter radio group: the entry of F_SQLValues at the checked item is the ready
// condition. The form's reset checks F_DefaultIndex (-1: none).
#include "dklib/controls/filter/DkFiltreCustomU.h"
#include "platform/ui/ExtCtrls.h"

#include <memory>

class TDkFiltreRadioGroup : public TRadioGroup, public IDkFilterService {
  Q_OBJECT
  Q_PROPERTY(QString About READ About WRITE SetAbout)
  Q_PROPERTY(int F_DefaultIndex READ F_DefaultIndex WRITE SetF_DefaultIndex)
  Q_PROPERTY(QStringList F_SQLValues READ F_SQLValuesList WRITE SetF_SQLValuesList)
  Q_PROPERTY(QString F_FiltreGrubu READ F_FiltreGrubu WRITE SetF_FiltreGrubu)
public:
  explicit TDkFiltreRadioGroup(TComponent *AOwner = nullptr);
  ~TDkFiltreRadioGroup() override;
  QString ClassName() const override { return QStringLiteral("TDkFiltreRadioGroup"); }
  QString About() const { return QStringLiteral("s1.01"); }
  void SetAbout(const QString &) {}
  QString GetTanim() const;

  int F_DefaultIndex() const { return FDefaultIndex; }
  void SetF_DefaultIndex(int AValue) { FDefaultIndex = AValue; }
  // Hands out the owned list itself, so changes made through the reference count without the
  // setter.
  TStringList &F_SQLValues() { return *FSQLValues; }
  void SetF_SQLValues(const TStrings &AValue) { FSQLValues->Assign(&AValue); }
  const QString &F_FiltreGrubu() const { return FFiltreGrubu; }
  void SetF_FiltreGrubu(const QString &AValue) { FFiltreGrubu = AValue; }

  QString GetFilterCode(const QString &AFiltreGrubu = QString()) const;
  std::unique_ptr<TDkFilterServiceCriteria> GetFilterCodeEx(const QString &AFieldName,
                                                             const QString &AFilterGroup) override;

private:
  // The property needs a value type, so this pair copies the list to and from a QStringList.
  QStringList F_SQLValuesList() const { return FSQLValues->ToStringList(); }
  void SetF_SQLValuesList(const QStringList &AValue) { FSQLValues->Assign(AValue); }
  QString SelectedSQL() const;

  // FFormPopupKriteriYukle also falls back to this index when a stored one is unreadable.
  int FDefaultIndex = -1;
  std::unique_ptr<TStringList> FSQLValues;
  QString FFiltreGrubu;
};
