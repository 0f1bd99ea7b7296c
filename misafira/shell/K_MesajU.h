#pragma once
// TK_MesajF: the program's own message dialog ("Sistem Mesajlari"). In message mode it shows a
// long text with "Tamam" (Esc and Enter close it and empty the memo); in question mode it asks
// with two buttons and lets the user type an answer of at most MemoMax characters into the
// memo: "Evet" gives 6, "Hayir" and Esc give 7, Enter does nothing.
//
// K_MesajF holds the one dialog the main form makes at start-up.
#include "dklib/controls/DkFormBaseU.h"

#include <QString>

#include <cstdint>

class TAction;
class TActionList;
class TButton;
class TDKFormHeader;
class TLabel;
class TMemo;
class TPanel;

class TK_MesajF : public TDkFormBaseF {
  Q_OBJECT
public:
  explicit TK_MesajF(TComponent *AOwner = nullptr);
  ~TK_MesajF() override;
  QString ClassName() const override { return QStringLiteral("TK_MesajF"); }

  TDKFormHeader *DkFormHeader1 = nullptr;
  TMemo *Memo1 = nullptr;
  TPanel *PanelTamam = nullptr, *PanelSoru = nullptr;
  TButton *BtnTamam = nullptr, *BtnEvet = nullptr, *BtnHayir = nullptr;
  TLabel *LabelSoru = nullptr;
  TActionList *ActionList1 = nullptr;
  TAction *kapat = nullptr;  // Esc
  TAction *kapat2 = nullptr; // Enter
  // Which control takes the focus when shown: 0 the memo, 1 "Evet", 2 "Hayir", other none.
  std::int16_t AktifButons = 0;

  // Message mode with the text Mesaj.
  void MesajAyarla(const QString &Mesaj);
  // Question mode.
  void MesajAyarla(const QString &Caption, const QString &MemoText, const QString &SoruMesaj, std::int16_t AktifButon,
                   int MemoMax, const QString &BtnEvetCap, const QString &BtnHayirCap);
  bool SoruModu() const { return FSoru; }

private:
  void Kapat(int ASonuc);
  bool FSoru = false;
  int FMemoMax = 0;
};

extern TK_MesajF *K_MesajF;
