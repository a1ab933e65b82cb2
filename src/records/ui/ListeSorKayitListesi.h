#pragma once
// The record list "Kayıt Listesi" of the person selection: the component
// library's record list over the rows of the selection's statement, with the
// name filters "Kişinin Adı" and "Soyadı". A click on a row takes that person
// into the range end being edited instead of moving a data set.
#include <QPointer>
#include <functional>
#include <memory>

#include "records/ListeSorLogic.h"

class QLineEdit;
class QTableView;
class QWidget;
class TRecListerDialog;
class TListeSorSatirlari;

class TListeSorKayitListesi {
public:
    TListeSorKayitListesi(TListeSorLogic &logic, QWidget *owner);
    ~TListeSorKayitListesi();
    TListeSorKayitListesi(const TListeSorKayitListesi &) = delete;
    TListeSorKayitListesi &operator=(const TListeSorKayitListesi &) = delete;

    // Shows the list positioned on the person (or brings it to the front).
    void Ac(qint32 kayitNo);
    void Kapat();
    bool Showing() const;
    // The selection window reloaded the statement's rows.
    void RowsChanged();
    // A person clicked in the list.
    std::function<void(qint32 kayitNo)> OnPick;

    QWidget *Window() const;
    QLineEdit *Filter1Edit() const;
    QLineEdit *Filter2Edit() const;
    QTableView *Grid() const;

private:
    TListeSorLogic &m_logic;
    std::unique_ptr<TListeSorSatirlari> m_rows;
    QPointer<TRecListerDialog> m_form;
    bool m_placed = false;
};
