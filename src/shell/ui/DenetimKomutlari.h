#pragma once
// The main window's commands of the check before a run, the month-to-month
// comparison and the charts of the year, over the open year.
struct TListeSinirlari;
class QWidget;

// Before a permanent run of `sinirlar`: checks the stored selection and,
// when something was found, asks whether to go on. True to run.
bool HesapOncesiDenetim(QWidget *parent, const TListeSinirlari &sinirlar);

// On demand, for the stored selection; shows the list even when empty.
void OnDenetimGoster(QWidget *parent);
void AyKarsilastirmaGoster(QWidget *parent);
void YilGrafikleriGoster(QWidget *parent);
