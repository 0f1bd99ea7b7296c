#pragma once
// TAktarimYolu: one delivery road of the queue worker, the police web application or the
// gendarmerie web service. The worker (TAnaF::AktarimYap) asks the road of the chosen
// channel whether it can send now, claims the first pending row of the transfer list that
// no other copy of the program holds, makes it the main form's current row
// (TAnaF::AktifKayitAl) and hands it to Aktar.
//
// The road reads only the main form's current-row fields and records the outcome with
// TAnaF::IslemSonucYaz, which writes it in the claim's transaction and commits it. A road
// that returns without a result leaves the row pending: the worker rolls the claim back
// and the row is tried again at a later tick. An exception does the same and reaches the
// tick, which switches the timer on again.
#include <QString>

class TAnaF;

class TAktarimYolu {
public:
  virtual ~TAktarimYolu() = default;
  // Whether the road can send now (the police road: its home page was reached).
  virtual bool Hazir(TAnaF *AForm) = 0;
  // Why the road cannot send yet, in the user's words (empty: nothing to tell).
  virtual QString HazirDegilNedeni(TAnaF *) { return QString(); }
  // Sends the current row of AForm.
  virtual void Aktar(TAnaF *AForm) = 0;
  // A tick found the transfer list empty (the road may look after its pages meanwhile).
  virtual void Bosta(TAnaF *) {}
};

// The police road: the web application driven in the form's browser, once its home page
// was reached in this run.
class TPolisYolu : public TAktarimYolu {
public:
  bool Hazir(TAnaF *AForm) override;
  QString HazirDegilNedeni(TAnaF *AForm) override;
  void Aktar(TAnaF *AForm) override;
  void Bosta(TAnaF *AForm) override;
};

// The gendarmerie road: the identity notification web service.
class TJandarmaYolu : public TAktarimYolu {
public:
  bool Hazir(TAnaF *AForm) override;
  void Aktar(TAnaF *AForm) override;
};
