#pragma once
// TK_PKFGenelF: the shortcut service's data form, never shown. It carries the list of
// shortcut texts offered wherever a shortcut is chosen (ComboKisayol: "Yok" for no
// shortcut, then the 161 texts in their fixed order) and the program's macro table
// (Makro_T: NAME, CAPTION, MAKRO_ADI, SPDBTN_CAPTION).
#include "platform/ui/Forms.h"

class TADMemTable;
class TComboBox;
class TDataSet;
class TDataSource;
class TDBGrid;
class TDkGenelCmp;
class TsComboEdit;
class TTimer;

class TK_PKFGenelF : public TForm {
  Q_OBJECT
public:
  explicit TK_PKFGenelF(TComponent *AOwner = nullptr);
  ~TK_PKFGenelF() override;
  QString ClassName() const override { return QStringLiteral("TK_PKFGenelF"); }

  TComboBox *ComboKisayol = nullptr;
  TADMemTable *Makro_T = nullptr;
  // The texts of ComboKisayol, in order.
  QStringList KisayolListesi() const;
};

// What the two shortcut editors share.
namespace K_PKFGenelU {
// The editing table: NAME, CAPTION, KISAYOL; rows come only from the form filling it
// (while AGuard is set), the user cannot add any.
void KisayolTablosuHazirla(TADMemTable *ATable, const bool *AGuard);
// The grid over the table: CAPTION "Menü" read-only, KISAYOL "Kısayol" chosen from the
// shortcut list only; a title click sorts by its column.
void KisayolGridHazirla(TDBGrid *AGrid, TDataSource *ASource, int ACaptionWidth);
// The shortcut list for the KISAYOL column.
void KisayolListesiAta(TDBGrid *AGrid, const QStringList &AList);
// A row's CAPTION passes the search text (ASCII upper case, Turkish letters folded).
bool AramaUyar(const QString &ACaption, const QString &AArama);
// The search of a shortcut table: the table shows the rows whose CAPTION passes the search
// box's text, filtered anew 100 ms after the last change; the box's button clears it. The
// timer ("TimerArama", owned by AOwner) is returned.
TTimer *KisayolAramasiBagla(TComponent *AOwner, TsComboEdit *AArama, TADMemTable *ATable);
} // namespace K_PKFGenelU
