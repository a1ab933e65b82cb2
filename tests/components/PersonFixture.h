#pragma once
// A year database with a few persons, on the engine of the test, for the
// lists and the data-aware controls.
#include <QSqlQuery>
#include <QStringList>
#include <memory>

#include "TestEnv.h"
#include "storage/EdbDataSource.h"
#include "storage/EdbTables.h"

class PersonTest : public YearTest {
protected:
    void SetUp() override {
        YearTest::SetUp();
        if (IsSkipped()) return;
        persons = std::make_unique<TEdbDataset>(db(), "Person");
        persons->SetOrder("KayitNo");
        source = std::make_unique<TEdbDataSource>(*persons);
    }
    // The owner's data set over the persons, in number order.
    std::unique_ptr<TEdbDataset> persons;
    std::unique_ptr<TEdbDataSource> source;
    void AddPerson(int no, const QString &adi, const QString &soyadi) {
        db().Exec("INSERT INTO \"Person\" (KayitNo, PerAdi, Soyadi) VALUES (?, ?, ?)", {no, adi, soyadi});
    }
    // The names of the rows of a list, "Adi Soyadi" each.
    template <class DataSet>
    static QStringList Names(const DataSet &ds) {
        QStringList out;
        for (int r = 0; r < ds.RowCount(); ++r)
            out << ds.ValueAt(r, "PerAdi").toString() + ' ' + ds.ValueAt(r, "Soyadi").toString();
        return out;
    }
};
