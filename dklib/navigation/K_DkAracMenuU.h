#pragma once
// TK_DkAracMenuF: the editor of the tools menu ("Araçlar Menüsünü Düzenle"). The list shows
// the fixed items' translated captions followed by the user items' captions; "Ekle" and
// "Düzenle" open the add/edit dialog, "Kaldır" deletes a user item after a question.
#include "platform/ui/Forms.h"

class TButton;
class TDKFormHeader;
class TDkAraclar;
class TGroupBox;
class TListBox;
class TPanel;

class TK_DkAracMenuF : public TForm {
  Q_OBJECT
public:
  explicit TK_DkAracMenuF(TComponent *AOwner = nullptr);
  ~TK_DkAracMenuF() override;
  QString ClassName() const override { return QStringLiteral("TK_DkAracMenuF"); }

  TDKFormHeader *DKFormHeader1 = nullptr;
  TGroupBox *GroupBox1 = nullptr;
  TListBox *ListBox1 = nullptr;
  TPanel *Panel1 = nullptr;
  TButton *BtnEkle = nullptr;
  TButton *BtnDuzenle = nullptr;
  TButton *BtnKaldir = nullptr;
  TButton *BtnKapat = nullptr;

  TDkAraclar *Araclar = nullptr;

  // The header's font colour and gradient from the given header (none: as designed).
  void BasligiAl(TDKFormHeader *AHeader);
  void ListeDoldur();
  // A list position at or beyond the fixed items' count is a user item.
  bool TanimSecili() const;
  QString Tr(const QString &AText) const;

private:
  void ListBox1Click();
  void BtnKaldirClick();
  void BtnDuzenleClick(bool AEkle);
};
