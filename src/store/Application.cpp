#include "Application.h"

#include "ServerObjects.h"
#include "Sql.h"

#include <iterator>

namespace store {

namespace {

bool missing(const QString& sql, const Values& values) { return selectValue(sql, values).isNull(); }

// An answer a new row starts with, stored with it so that the pages show what is stored.
struct StartingAnswer {
    const char* column;
    QVariant value;
};

// What the common case needs no correction for. The age question is left to the birth date, except for
// applicant and partner, who are grown up as a rule.
const StartingAnswer kNewPersonAnswers[] = {
    {"PRS_FAMILY_LEDIG", true}, // marital status "ledig"
    {"PRS_STATE_GR", true},     // German citizen
    {"PRS_ASYL_NO", true},      // not under the asylum seekers' benefits act
    {"PRS_WORK_YES", true},     // able to work 3 hours a day
    {"PRS_AZUBI_NO", true},     // in no education
    {"PRS_AZUBI_PROF", false},
    {"PRS_OUTDOR_NO", true},    // not in an institution
    {"PRS_KV_YES", true},       // in a statutory health insurance fund
    {"PRS_SPLIT_NO", true},     // not separated
    {"PRS_SPLIT_KV_YES", true}, // what the closed partner block shows once opened
    {"PRS_23_KV_YES", true},    // likewise for the main insured person
    {"PRS_RV_YES", true},       // in the statutory pension insurance,
    {"PRS_RV_YES_RVBUND", true}, // with the federal one
};

// The answers the assets and housing pages start with: no asset of a kind except a savings book and
// donations (asked for as a rule) and tax-funded old-age provision, a rented flat without central hot
// water, without fuel bought by the household and without further persons in it.
const StartingAnswer kNewAssetAnswers[] = {
    {"VEM_FREE_NO", true}, {"VEM_GIRO_NO", true}, {"VEM_BAR_NO", true}, {"VEM_SPARB_YES", true},
    {"VEM_AKT_NO", true},  {"VEM_KLV_NO", true},  {"VEM_BSP_NO", true}, {"VEM_RV_FREE_NO", true},
    {"VEM_BBG_NO", true},  {"VEM_UBB_NO", true},  {"VEM_KFZ_NO", true}, {"VEM_SPE_YES", true},
    {"VEM_ALG_NO", true},   {"VEM_RV_TAXFREE_YES", true},
};
const StartingAnswer kNewHousingAnswers[] = {
    {"LIV_RENT_YES", true},    {"LIV_MAIN_YES", true},  {"LIV_WARM_CENTRAL_NO", true},
    {"LIV_WARM_OWN_NO", true}, {"LIV_PERSON_NO", true},
};

// The community question starts with the legal presumption: partners living together form a community.
const StartingAnswer kNewMembershipAnswers[] = {
    {"MES_MEMBER_YES", true},
};

// The rows an application has once, keyed by the application's own identifier; whichever is missing
// is inserted with its starting answers (insertMissingRows, inside the caller's transaction).
struct OncePerApplication {
    const char* table;
    const char* key;
    const char* application;
    const StartingAnswer* begin = nullptr;
    const StartingAnswer* end = nullptr;
};
const OncePerApplication kOncePerApplication[] = {
    {"MAINPERSON", "ANS_IDENT", "ANS_INDEX_MAINHEADER"},
    {"VERMAIN", "VEM_IDENT", "VEM_INDEX_MAINHEADER", std::begin(kNewAssetAnswers), std::end(kNewAssetAnswers)},
    {"UHMAIN", "UHM_IDENT", "UHM_INDEX_MAINHEADER"},
    {"LIVING", "LIV_IDENT", "LIV_INDEX_MAINHEADER", std::begin(kNewHousingAnswers), std::end(kNewHousingAnswers)},
    {"MEMBERSHIP", "MES_IDENT", "MES_INDEX_MAINHEADER", std::begin(kNewMembershipAnswers),
     std::end(kNewMembershipAnswers)},
};

// Inserts one row of `table` with these columns and values, followed by the starting answers.
bool insertWithAnswers(const QString& table, QStringList columns, Values values, const StartingAnswer* begin,
                       const StartingAnswer* end)
{
    for (const StartingAnswer* a = begin; a != end; ++a) {
        columns << QString::fromLatin1(a->column);
        values << a->value;
    }
    return execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(table, columns.join(QLatin1Char(',')),
                            QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                   values);
}

bool insertMissingRows(const QString& id)
{
    for (const OncePerApplication& r : kOncePerApplication) {
        const QString table = QString::fromLatin1(r.table);
        const QString application = QString::fromLatin1(r.application);
        if (missing(QStringLiteral("SELECT 1 FROM %1 WHERE %2=?").arg(table, application), {id}) &&
            !insertWithAnswers(table, {QString::fromLatin1(r.key), application}, {id, id}, r.begin, r.end))
            return false;
    }
    QString applicant =
        selectValue(QStringLiteral("SELECT PRS_IDENT FROM PERSON WHERE PRS_INDEX_MAINHEADER=? AND PRS_TYPE=0"), {id})
            .toString()
            .trimmed();
    if (applicant.isEmpty()) {
        applicant = missing(QStringLiteral("SELECT 1 FROM PERSON WHERE PRS_IDENT=?"), {id}) ? id
                                                                                          : TMainObject::NewRowIdent();
        if (!insertPerson(applicant, id, 0, 1))
            return false;
    }
    if (missing(QStringLiteral("SELECT 1 FROM MOREPOWER WHERE MOP_INDEX_PERSON=?"), {applicant})) {
        const QString key = missing(QStringLiteral("SELECT 1 FROM MOREPOWER WHERE MOP_IDENT=?"), {applicant})
                                ? applicant
                                : TMainObject::NewRowIdent();
        if (!execute(QStringLiteral("INSERT INTO MOREPOWER (MOP_IDENT,MOP_INDEX_MAINHEADER,MOP_INDEX_PERSON) "
                                    "VALUES (?, ?, ?)"),
                     {key, id, applicant}))
            return false;
    }
    return true;
}

} // namespace

QVariantMap startingAnswers(const QString& table, const QDate& birthday)
{
    QVariantMap answers;
    if (table == QLatin1String("PERSON")) {
        for (const StartingAnswer& a : kNewPersonAnswers)
            answers.insert(QString::fromLatin1(a.column), a.value);
        // A child under 15 can neither work nor pay into the pension insurance.
        if (birthday.isValid() && birthday.addYears(15) > QDate::currentDate()) {
            for (const char* column : {"PRS_WORK_YES", "PRS_RV_YES", "PRS_RV_YES_RVBUND"})
                answers.remove(QString::fromLatin1(column));
            answers.insert(QStringLiteral("PRS_WORK_NO"), true);
            answers.insert(QStringLiteral("PRS_WORK_NO_SIGN"), textValue(QStringLiteral("unter 15 Jahre")));
            answers.insert(QStringLiteral("PRS_RV_NO"), true);
        }
    }
    for (const OncePerApplication& r : kOncePerApplication)
        if (table == QLatin1String(r.table))
            for (const StartingAnswer* a = r.begin; a != r.end; ++a)
                answers.insert(QString::fromLatin1(a->column), a->value);
    return answers;
}

CreateResult createApplication(const QString& name)
{
    if (name.isEmpty())
        return CreateResult::EmptyName;
    if (!selectValue(QStringLiteral("SELECT BDG_IDENT FROM MAINHEADER WHERE BDG_SIGN=?"), {name}).isNull())
        return CreateResult::DuplicateName;
    const QString id = TMainObject::NewRowIdent();
    const QDate today = QDate::currentDate();
    const bool ok = inTransaction([&] {
        return execute(QStringLiteral("INSERT INTO MAINHEADER (BDG_IDENT,BDG_INDEX_USER,BDG_SIGN,BDG_DATE) "
                                      "VALUES (?, ?, ?, ?)"),
                       {id, MainObject->UserIdent, name, dateValue(today)}) &&
               insertMissingRows(id);
    });
    if (!ok)
        return CreateResult::Failed;
    MainObject->AntragIdent = id;
    MainObject->AntragUserIdent = MainObject->UserIdent;
    MainObject->AntragSign = name;
    MainObject->AntragDate = today;
    return CreateResult::Created;
}

int ageLimit(int personType) { return personType == 2 ? 14 : 23; }

bool insertPerson(const QString& ident, const QString& application, int type, int number)
{
    QStringList columns{QStringLiteral("PRS_IDENT"), QStringLiteral("PRS_INDEX_MAINHEADER"),
                        QStringLiteral("PRS_TYPE"), QStringLiteral("PRS_NUMBER"), QStringLiteral("PRS_ISDUMMY")};
    Values values{ident, application, type, number, false};
    if (type != 2) {
        columns << QStringLiteral("PRS_23_YES");
        values << true;
    }
    return insertWithAnswers(QStringLiteral("PERSON"), columns, values, std::begin(kNewPersonAnswers),
                             std::end(kNewPersonAnswers));
}

bool followAgeQuestion(const QString& person, const QDate& today)
{
    Rows row = select(QStringLiteral("SELECT PRS_TYPE, PRS_BIRTHDAY FROM PERSON WHERE PRS_IDENT=?"), {person});
    if (!row.next())
        return row.ok();
    const QDate birthday = row.date(QStringLiteral("PRS_BIRTHDAY"));
    if (!birthday.isValid())
        return true;
    // The n-th year of life is completed on the n-th birthday.
    const bool reached = birthday.addYears(ageLimit(row.integer(QStringLiteral("PRS_TYPE")))) <= today;
    if (!execute(QStringLiteral("UPDATE PERSON SET PRS_23_YES=?, PRS_23_NO=? WHERE PRS_IDENT=?"),
                 {reached, !reached, person}))
        return false;
    // A child under 15 can neither work nor pay into the pension insurance: where the person still holds
    // the answers every new person starts with, they become a child's.
    if (birthday.addYears(15) <= today)
        return true;
    return execute(QStringLiteral("UPDATE PERSON SET PRS_WORK_YES=0, PRS_WORK_NO=1, PRS_WORK_NO_SIGN=?, "
                                  "PRS_RV_YES=0, PRS_RV_NO=1, PRS_RV_YES_RVBUND=0 WHERE PRS_IDENT=? AND "
                                  "PRS_WORK_YES=1 AND PRS_WORK_NO=0 AND TRIM(IFNULL(PRS_WORK_NO_SIGN, ''))='' AND "
                                  "PRS_RV_YES=1 AND PRS_RV_NO=0 AND PRS_RV_YES_RVBUND=1 AND PRS_RV_YES_RVKNAPP=0 AND "
                                  "TRIM(IFNULL(PRS_RV_YES_NUMBER, ''))=''"),
                   {textValue(QStringLiteral("unter 15 Jahre")), person});
}

bool ensureApplicationRows(const QString& ident) { return inTransaction([&] { return insertMissingRows(ident); }); }

bool deletePerson(const QString& person)
{
    if (person.trimmed().isEmpty() || person == QLatin1String("DUMMY"))
        return false;
    // Table and column names come from the database's own dictionary, never from input.
    QList<std::pair<QString, QString>> references;
    Rows rows = select(QStringLiteral("SELECT m.name AS tbl, c.name AS col FROM sqlite_master m, "
                                      "pragma_table_info(m.name) c WHERE m.type='table' ORDER BY m.name, c.cid"));
    if (!rows.ok())
        return false;
    while (rows.next()) {
        const QString table = rows.text(QStringLiteral("tbl"));
        const QString column = rows.text(QStringLiteral("col"));
        if (table != QLatin1String("PERSON") && column.endsWith(QLatin1String("_INDEX_PERSON")))
            references.append({table, column});
    }
    return inTransaction([&] {
        for (const auto& [table, column] : references)
            if (!execute(QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(quoteIdentifier(table), quoteIdentifier(column)),
                         {person}))
                return false;
        return execute(QStringLiteral("DELETE FROM PERSON WHERE PRS_IDENT=?"), {person});
    });
}

bool openApplication(const QString& ident)
{
    Rows rows = select(QStringLiteral("SELECT BDG_IDENT, BDG_INDEX_USER, BDG_SIGN, BDG_DATE FROM MAINHEADER "
                                      "WHERE BDG_IDENT=?"),
                       {ident});
    if (!rows.next())
        return false;
    const QString id = rows.text(QStringLiteral("BDG_IDENT"));
    // An imported or damaged application may lack a row that every dialog writes into by UPDATE.
    if (!ensureApplicationRows(id))
        return false;
    MainObject->AntragIdent = id;
    MainObject->AntragUserIdent = rows.text(QStringLiteral("BDG_INDEX_USER"));
    MainObject->AntragSign = rows.text(QStringLiteral("BDG_SIGN"));
    MainObject->AntragDate = rows.date(QStringLiteral("BDG_DATE"));
    return true;
}

} // namespace store
