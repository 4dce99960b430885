/*
 * Loads the estimate parameter file, a JSON document holding a list of dated parameter sets, into
 * EstimateParameters, and picks the set in force on a given day. fromJson checks the header and
 * then hands each set to one Reader, which dispatches on the set's "Art" either to the six section
 * readers of the 2007 rules or to readCurrentRules. Every field read goes through Reader's typed
 * helpers, which check type and range and record only the first error, together with its path of
 * keys and 1-based list positions. Once an error is recorded, every later read returns zero or
 * empty and list walks stop, so the readers run to their end without testing after each field, and
 * fromJson reports that single message. Sets must ascend strictly by "gültig ab", which setFor
 * relies on.
 */
#include "EstimateParameters.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace estimate {

// A band ends strictly below `below`, or at `upTo` inclusive, or has no end. For example, below 14
// holds 13.9 but not 14, while upTo 520 holds 520 itself. `below` is tested first, but band()
// refuses entries that give both.
bool Band::contains(double value) const {
    if (below) return value < *below;
    if (upTo) return value <= *upTo;
    return true;
}

namespace {

// Upper limit for amounts, band bounds and the values accepted by positive().
constexpr double kMaxAmount = 1e6;

// Day format used in the error texts, with leading zeros, e.g. 05.01.yyyy.
QString formatDay(const QDate& day) {
    return day.toString(QStringLiteral("dd.MM.yyyy"));
}
// Upper limit for standard rates and level amounts, enforced by rate().
constexpr double kMaxRate = 1e4;

// Walks the document and remembers the first fault together with where it was found, so that the
// message can say "Regelbedarf › Paar › 2 › Partner" instead of leaving the user to guess.
class Reader {
public:
    // This is the one signal every helper consults: an empty message means no error yet.
    bool failed() const { return !m_error.isEmpty(); }
    const QString& error() const { return m_error; }

    // Only the first error counts, and later calls return at once, so the message names where
    // reading first went wrong rather than a consequence of it. With an empty path the text stands
    // alone; otherwise the keys are joined with " › " and quoted in front of it.
    void fail(const QStringList& path, const QString& what) {
        if (failed()) return;
        m_error =
            path.isEmpty() ? what : QStringLiteral("„%1“: %2").arg(path.join(QStringLiteral(" › ")), what);
    }

    // Only an absent key is an error here. A JSON null passes and is then refused by the type
    // check of whichever helper asked.
    QJsonValue member(const QJsonObject& object, const QStringList& path, const QString& key) {
        const QJsonValue v = object.value(key);
        if (v.isUndefined()) fail(path + QStringList{key}, QStringLiteral("der Wert fehlt"));
        return v;
    }

    // Returns 0 whenever any error is already recorded, not only one for this key, so callers can
    // keep reading after a failure without a check of their own.
    double number(const QJsonObject& object, const QStringList& path, const QString& key) {
        const QJsonValue v = member(object, path, key);
        if (failed()) return 0;
        return checkedNumber(v, path + QStringList{key});
    }

    // Only finite JSON numbers pass; a string such as "12" is refused, not converted.
    double checkedNumber(const QJsonValue& v, const QStringList& path) {
        if (!v.isDouble() || !std::isfinite(v.toDouble())) {
            fail(path, QStringLiteral("keine Zahl"));
            return 0;
        }
        return v.toDouble();
    }

    // Figures within what is plausible, so that a slip in the file is an error naming the entry rather
    // than a benefit computed from it: amounts are not negative, shares lie between 0 and 1 (0 to 100 %),
    // a standard rate is above 0.
    double amount(const QJsonObject& object, const QStringList& path, const QString& key) {
        // within reports a value out of range but does not clamp it. The value comes back as read,
        // and only the recorded error keeps it from being used.
        return within(number(object, path, key), path + QStringList{key}, 0, kMaxAmount,
                      QStringLiteral("ein Betrag muss zwischen 0 und 1.000.000 liegen"));
    }

    double share(const QJsonObject& object, const QStringList& path, const QString& key) {
        return share(number(object, path, key), path + QStringList{key});
    }

    // Shares are fractions: 0.17 means 17 %, and 17 would be refused here.
    double share(double v, const QStringList& path) {
        return within(v, path, 0, 1, QStringLiteral("ein Anteil muss zwischen 0 und 1 liegen (0 bis 100 %)"));
    }

    double rate(const QJsonObject& object, const QStringList& path, const QString& key) {
        return rate(number(object, path, key), path + QStringList{key});
    }

    // A zero rate passes within's inclusive range of 0 to 10000, so the second test catches it.
    // That test uses the same rule text, so both cases read alike to the user.
    double rate(double v, const QStringList& path) {
        const QString rule = QStringLiteral("ein Regelbedarf muss über 0 und höchstens 10.000 liegen");
        within(v, path, 0, kMaxRate, rule);
        if (!failed() && v == 0) fail(path, rule);
        return v;
    }

    // Accepts values strictly above 0 and at most kMaxAmount. Like the other checks, it returns
    // the value unchanged even when it refuses it.
    double positive(const QJsonObject& object, const QStringList& path, const QString& key) {
        const double v = number(object, path, key);
        if (!failed() && !(v > 0 && v <= kMaxAmount))
            fail(path + QStringList{key}, QStringLiteral("der Wert muss über 0 liegen, nicht %1").arg(v));
        return v;
    }

    // Each entry is checked against the amount range, with its 1-based position added to the path,
    // e.g. "… › nach Haushaltsgröße › 3".
    std::vector<double> amounts(const QJsonArray& a, const QStringList& path) {
        std::vector<double> out = numbers(a, path);
        for (size_t i = 0; i < out.size(); ++i)
            within(out[i], path + QStringList{QString::number(i + 1)}, 0, kMaxAmount,
                   QStringLiteral("ein Betrag muss zwischen 0 und 1.000.000 liegen"));
        return out;
    }

    // Inclusive at both ends; v is never altered, only an error is recorded.
    double within(double v, const QStringList& path, double minimum, double maximum, const QString& rule) {
        if (!failed() && (v < minimum || v > maximum))
            fail(path, QStringLiteral("%1, nicht %2").arg(rule).arg(v));
        return v;
    }

    // Refuses fractions such as 2.5 and magnitudes over one million before the cast, so the value
    // always fits an int.
    int wholeNumber(const QJsonObject& object, const QStringList& path, const QString& key) {
        const double d = number(object, path, key);
        if (failed()) return 0;
        if (d != std::floor(d) || std::fabs(d) > 1e6) {
            fail(path + QStringList{key}, QStringLiteral("keine ganze Zahl"));
            return 0;
        }
        return static_cast<int>(d);
    }

    // An absent key gives nullopt; a present value that is not a number records an error and gives
    // a contained 0.
    std::optional<double> optionalNumber(const QJsonObject& object, const QStringList& path,
                                         const QString& key) {
        if (!object.contains(key)) return std::nullopt;
        return checkedNumber(object.value(key), path + QStringList{key});
    }

    // Only true or false count; 1 or "ja" are refused.
    bool flag(const QJsonObject& object, const QStringList& path, const QString& key) {
        const QJsonValue v = member(object, path, key);
        if (failed()) return false;
        if (!v.isBool()) fail(path + QStringList{key}, QStringLiteral("weder true noch false"));
        return v.toBool();
    }

    QString text(const QJsonObject& object, const QStringList& path, const QString& key) {
        const QJsonValue v = member(object, path, key);
        if (failed()) return {};
        if (!v.isString()) fail(path + QStringList{key}, QStringLiteral("kein Text"));
        return v.toString();
    }

    // Needs a string in ISO form YYYY-MM-DD naming a real day. A non-string converts to an empty
    // string and therefore to an invalid date, so both cases end in the same error.
    QDate date(const QJsonValue& v, const QStringList& path) {
        const QDate d = QDate::fromString(v.toString(), Qt::ISODate);
        if (!v.isString() || !d.isValid()) fail(path, QStringLiteral("kein Datum der Form JJJJ-MM-TT"));
        return d;
    }

    QJsonObject object(const QJsonObject& parent, const QStringList& path, const QString& key) {
        const QJsonValue v = member(parent, path, key);
        if (failed()) return {};
        if (!v.isObject()) fail(path + QStringList{key}, QStringLiteral("kein Objekt"));
        return v.toObject();
    }

    // By default the list needs at least one entry and has no maximum; a negative maxSize means
    // unbounded. The list is returned even when its size was refused, but the recorded error keeps
    // any later objects() or numbers() walk from reading it. The "genau" text is picked when both
    // bounds are equal, which is how every fixed-size call in this file uses it.
    QJsonArray array(const QJsonObject& parent, const QStringList& path, const QString& key, int minSize = 1,
                     int maxSize = -1) {
        const QJsonValue v = member(parent, path, key);
        if (failed()) return {};
        if (!v.isArray()) {
            fail(path + QStringList{key}, QStringLiteral("keine Liste"));
            return {};
        }
        const QJsonArray a = v.toArray();
        if (a.size() < minSize || (maxSize >= 0 && a.size() > maxSize)) {
            fail(path + QStringList{key},
                 maxSize == minSize
                     ? QStringLiteral("die Liste braucht genau %1 Einträge").arg(minSize)
                     : QStringLiteral("die Liste braucht mindestens %1 Einträge").arg(minSize));
        }
        return a;
    }

    // Each element of `a` must be an object; `each` is called with it and its path.
    template <typename F> void objects(const QJsonArray& a, const QStringList& path, F each) {
        // The loop also stops as soon as `each` records an error, so later entries are never read
        // and cannot replace the first message.
        for (int i = 0; i < a.size() && !failed(); ++i) {
            const QStringList itemPath = path + QStringList{QString::number(i + 1)};
            if (!a.at(i).isObject()) {
                fail(itemPath, QStringLiteral("kein Objekt"));
                return;
            }
            each(a.at(i).toObject(), itemPath);
        }
    }

    // A failed entry is still pushed as 0 before the loop ends. The result therefore has at most
    // a.size() values and may be shorter than the list.
    std::vector<double> numbers(const QJsonArray& a, const QStringList& path) {
        std::vector<double> out;
        for (int i = 0; i < a.size() && !failed(); ++i)
            out.push_back(checkedNumber(a.at(i), path + QStringList{QString::number(i + 1)}));
        return out;
    }

    // A band list: every entry but the last needs exactly one upper bound, the last none, and the
    // bounds must rise, so that every value falls into exactly one band.
    Band band(const QJsonObject& o, const QStringList& path, const QString& belowKey, const QString& upToKey,
              bool last) {
        // With an empty upToKey only `below` is read; the age bands are read that way.
        Band b;
        b.below = optionalNumber(o, path, belowKey);
        if (!upToKey.isEmpty()) b.upTo = optionalNumber(o, path, upToKey);
        if (failed()) return b;
        // Each bound that is present must lie between 0 and kMaxAmount; absent bounds are skipped.
        for (const auto& [bound, key] : {std::pair{b.below, belowKey}, std::pair{b.upTo, upToKey}})
            if (bound) within(*bound, path + QStringList{key}, 0, kMaxAmount,
                              QStringLiteral("eine Grenze darf nicht negativ sein"));
        if (failed()) return b;
        // Every entry but the last needs exactly one bound, and the last needs none. A list such
        // as below 6, below 14, open then covers every value with no gap.
        const bool bounded = b.below || b.upTo;
        if (b.below && b.upTo)
            fail(path, QStringLiteral("„%1“ und „%2“ schließen einander aus").arg(belowKey, upToKey));
        else if (last && bounded)
            fail(path, QStringLiteral("die letzte Stufe darf keine Obergrenze haben"));
        else if (!last && !bounded)
            fail(path, QStringLiteral("nur die letzte Stufe darf ohne Obergrenze sein"));
        return b;
    }

    // Compares each bounded entry with the one before it and leaves out the last, which has no
    // bound. Because i runs from 1 while i + 1 < size, three bands compare only the first two. A
    // bound equal to the previous one passes; only a drop is an error. T must have a `band`
    // member. The dereferences cannot meet an empty optional, since band() gave every non-last
    // entry a bound while no error was recorded.
    template <typename T> void checkRising(const std::vector<T>& bands, const QStringList& path) {
        for (size_t i = 1; i + 1 < bands.size() && !failed(); ++i) {
            const Band& p = bands[i - 1].band;
            const Band& c = bands[i].band;
            const double pv = p.below ? *p.below : *p.upTo;
            const double cv = c.below ? *c.below : *c.upTo;
            if (cv < pv) fail(path, QStringLiteral("die Obergrenzen der Stufen müssen steigen"));
        }
    }

private:
    QString m_error;
};

// Reads the 2007 standard rates: the age of majority, the single rate, the four couple
// combinations and the age bands for further persons.
void readStandardRates(Reader& r, const QJsonObject& set, const QStringList& root, ParameterSet& p) {
    const QStringList path = root + QStringList{QStringLiteral("Regelbedarf")};
    const QJsonObject o = r.object(set, root, QStringLiteral("Regelbedarf"));
    if (r.failed()) return;
    p.ageOfMajority = r.wholeNumber(o, path, QStringLiteral("volljährig ab Alter"));
    // Checks the value already stored. If it is out of range, the recorded error keeps the set
    // from being returned.
    r.within(p.ageOfMajority, path + QStringList{QStringLiteral("volljährig ab Alter")}, 1, 150,
             QStringLiteral("ein Alter muss zwischen 1 und 150 liegen"));
    p.singleRate = r.rate(o, path, QStringLiteral("allein"));

    const QStringList couplePath = path + QStringList{QStringLiteral("Paar")};
    // Exactly four entries, one for each pairing of applicant and partner being of age or not.
    r.objects(r.array(o, path, QStringLiteral("Paar"), 4, 4), couplePath,
              [&](const QJsonObject& e, const QStringList& ep) {
                  CoupleRate c;
                  c.applicantOfAge = r.flag(e, ep, QStringLiteral("Antragsteller volljährig"));
                  c.partnerOfAge = r.flag(e, ep, QStringLiteral("Partner volljährig"));
                  c.applicantRate = r.rate(e, ep, QStringLiteral("Antragsteller"));
                  c.partnerRate = r.rate(e, ep, QStringLiteral("Partner"));
                  p.coupleRates.push_back(c);
              });
    // All four combinations must be there exactly once: a missing one would leave a couple without rates.
    for (int combination = 0; combination < 4 && !r.failed(); ++combination) {
        // Bit 0 selects the applicant's flag and bit 1 the partner's, so combination 2 looks for
        // an under-age applicant with an adult partner. With exactly four entries, a duplicate
        // always leaves some combination with a count of 0, so duplicates are caught too.
        const bool a = combination & 1, b = combination & 2;
        const auto n = std::count_if(p.coupleRates.begin(), p.coupleRates.end(), [&](const CoupleRate& c) {
            return c.applicantOfAge == a && c.partnerOfAge == b;
        });
        if (n != 1)
            r.fail(couplePath,
                   QStringLiteral("jede Verbindung von volljährig/minderjährig muss genau einmal vorkommen"));
    }

    const QStringList furtherPath = path + QStringList{QStringLiteral("weitere Personen")};
    const QJsonArray further = r.array(o, path, QStringLiteral("weitere Personen"));
    r.objects(further, furtherPath, [&](const QJsonObject& e, const QStringList& ep) {
        RateBand b;
        // An entry is the last when the vector already holds all the others. With three entries
        // the vector holds two before the third is read, and 2 + 1 == 3. This relies on every
        // earlier entry having been pushed.
        b.band = r.band(e, ep, QStringLiteral("unter Alter"), {},
                        p.furtherPersonRates.size() + 1 == size_t(further.size()));
        b.rate = r.rate(e, ep, QStringLiteral("Betrag"));
        p.furtherPersonRates.push_back(b);
    });
    r.checkRising(p.furtherPersonRates, furtherPath);
}

void readAdditionalNeeds(Reader& r, const QJsonObject& set, const QStringList& root, ParameterSet& p) {
    const QStringList path = root + QStringList{QStringLiteral("Mehrbedarf")};
    const QJsonObject o = r.object(set, root, QStringLiteral("Mehrbedarf"));
    if (r.failed()) return;
    // Reads the 2007 additional needs. Each need is a share between 0 and 1, and the single-parent
    // rules are split into one child, two children and more children.
    p.pregnancyShare = r.share(o, path, QStringLiteral("Schwangerschaft Anteil"));
    p.disabilityShare = r.share(o, path, QStringLiteral("Behinderung Anteil"));

    const QStringList alonePath = path + QStringList{QStringLiteral("Alleinerziehend")};
    const QJsonObject alone = r.object(o, path, QStringLiteral("Alleinerziehend"));
    if (r.failed()) return;
    const QStringList onePath = alonePath + QStringList{QStringLiteral("ein Kind")};
    const QJsonArray one = r.array(alone, alonePath, QStringLiteral("ein Kind"));
    r.objects(one, onePath, [&](const QJsonObject& e, const QStringList& ep) {
        ShareBand b;
        // The last entry is found as for the further-person bands; its share applies to all
        // remaining ages.
        b.band = r.band(e, ep, QStringLiteral("unter Alter"), {},
                        p.singleParentOneChild.size() + 1 == size_t(one.size()));
        b.share = r.share(e, ep, QStringLiteral("Anteil"));
        p.singleParentOneChild.push_back(b);
    });
    r.checkRising(p.singleParentOneChild, onePath);

    const QStringList twoPath = alonePath + QStringList{QStringLiteral("zwei Kinder")};
    const QJsonObject two = r.object(alone, alonePath, QStringLiteral("zwei Kinder"));
    if (r.failed()) return;
    // Both ages must be whole numbers; no order between them is checked.
    p.twoChildrenOlderBelow = r.wholeNumber(two, twoPath, QStringLiteral("älteres Kind unter Alter"));
    p.twoChildrenYoungerBelow = r.wholeNumber(two, twoPath, QStringLiteral("jüngeres Kind unter Alter"));
    p.twoChildrenHighShare = r.share(two, twoPath, QStringLiteral("Anteil"));
    p.twoChildrenLowShare = r.share(two, twoPath, QStringLiteral("sonst Anteil"));

    const QStringList morePath = alonePath + QStringList{QStringLiteral("mehr Kinder")};
    r.objects(r.array(alone, alonePath, QStringLiteral("mehr Kinder")), morePath,
              [&](const QJsonObject& e, const QStringList& ep) {
                  ChildCountShare c;
                  c.fromChildren = r.wholeNumber(e, ep, QStringLiteral("ab Kinder"));
                  c.share = r.share(e, ep, QStringLiteral("Anteil"));
                  // Counts start at 3, because one and two children have the rules above. They
                  // must rise strictly: entries from 3 then 5 pass, while 3 then 3 is refused.
                  if (!r.failed() && c.fromChildren < 3)
                      r.fail(ep, QStringLiteral("„ab Kinder“ muss mindestens 3 sein"));
                  if (!r.failed() && !p.singleParentMoreChildren.empty() &&
                      c.fromChildren <= p.singleParentMoreChildren.back().fromChildren)
                      r.fail(ep, QStringLiteral("„ab Kinder“ muss steigen"));
                  p.singleParentMoreChildren.push_back(c);
              });

    const QStringList dietPath = path + QStringList{QStringLiteral("Kostenaufwändige Ernährung")};
    r.objects(r.array(o, path, QStringLiteral("Kostenaufwändige Ernährung")), dietPath,
              [&](const QJsonObject& e, const QStringList& ep) {
                  p.diets.push_back(
                      Diet{r.text(e, ep, QStringLiteral("Art")), r.amount(e, ep, QStringLiteral("Betrag"))});
              });
    // front() always has an element here: the list needed at least one entry and no error is
    // recorded, so at least one diet was pushed. The first diet stands for "keine" and must add
    // nothing.
    if (!r.failed() && p.diets.front().amount != 0)
        r.fail(dietPath + QStringList{QStringLiteral("1")},
               QStringLiteral("der erste Eintrag („keine“) muss den Betrag 0 haben"));
}

// An area rule consists of a list of areas by household size (at least one entry), an amount per
// person and a base. No relation between the three is checked.
AreaRule readAreaRule(Reader& r, const QJsonObject& parent, const QStringList& path, const QString& key) {
    AreaRule a;
    const QStringList p = path + QStringList{key};
    const QJsonObject o = r.object(parent, path, key);
    if (r.failed()) return a;
    a.bySize = r.amounts(r.array(o, p, QStringLiteral("nach Haushaltsgröße")),
                         p + QStringList{QStringLiteral("nach Haushaltsgröße")});
    a.perPerson = r.amount(o, p, QStringLiteral("je Person"));
    a.base = r.amount(o, p, QStringLiteral("Sockel"));
    return a;
}

void readHousing(Reader& r, const QJsonObject& set, const QStringList& root, ParameterSet& p) {
    const QStringList path = root + QStringList{QStringLiteral("Unterkunft")};
    const QJsonObject o = r.object(set, root, QStringLiteral("Unterkunft"));
    if (r.failed()) return;

    const QStringList ceilingPath = path + QStringList{QStringLiteral("Mietobergrenzen")};
    const QJsonObject ceilings = r.object(o, path, QStringLiteral("Mietobergrenzen"));
    if (r.failed()) return;
    const QStringList bySizePath = ceilingPath + QStringList{QStringLiteral("nach Haushaltsgröße")};
    // A table of RentTableSizes rows, one per household size, each holding RentLevelCount amounts,
    // one per rent level.
    const QJsonArray bySize =
        r.array(ceilings, ceilingPath, QStringLiteral("nach Haushaltsgröße"), RentTableSizes, RentTableSizes);
    for (int size = 0; size < RentTableSizes && !r.failed(); ++size) {
        const QStringList rowPath = bySizePath + QStringList{QString::number(size + 1)};
        // toArray on a non-array yields an empty array, so the test below catches both a wrong
        // type and a wrong length.
        const QJsonArray row = bySize.at(size).toArray();
        if (!bySize.at(size).isArray() || row.size() != RentLevelCount) {
            r.fail(rowPath, QStringLiteral("die Zeile braucht genau %1 Beträge (Mietstufe 1 bis %1)")
                                .arg(RentLevelCount));
            // Stops at once, since no later row would be read after the error anyway.
            break;
        }
        const std::vector<double> values = r.amounts(row, rowPath);
        // values never has more entries than the row, and the row was checked to hold
        // RentLevelCount, so the copy stays within the row.
        std::copy(values.begin(), values.end(), p.rentCeilings[size].begin());
    }
    const QStringList furtherPath = ceilingPath + QStringList{QStringLiteral("je weitere Person")};
    const std::vector<double> further = r.amounts(
        r.array(ceilings, ceilingPath, QStringLiteral("je weitere Person"), RentLevelCount, RentLevelCount),
        furtherPath);
    // Copied only without an error, because amounts() may return fewer values after a failure.
    if (!r.failed()) std::copy(further.begin(), further.end(), p.rentCeilingFurtherPerson.begin());

    const QStringList areaPath = path + QStringList{QStringLiteral("angemessene Wohnfläche")};
    const QJsonObject area = r.object(o, path, QStringLiteral("angemessene Wohnfläche"));
    if (r.failed()) return;
    p.areaMaxPersons = r.wholeNumber(area, areaPath, QStringLiteral("höchstens Personen"));
    p.areaRented = readAreaRule(r, area, areaPath, QStringLiteral("Mietwohnung"));
    p.areaOwnerFlat = readAreaRule(r, area, areaPath, QStringLiteral("Eigentumswohnung"));
    p.areaOwnerHouse = readAreaRule(r, area, areaPath, QStringLiteral("Eigenheim"));

    p.heatingPerSquareMetre = r.amount(o, path, QStringLiteral("Heizkosten je qm"));
    p.warmWaterShare = r.share(o, path, QStringLiteral("Warmwasser Anteil"));
}

void readSupplement(Reader& r, const QJsonObject& set, const QStringList& root, ParameterSet& p) {
    const QStringList path = root + QStringList{QStringLiteral("Zuschlag")};
    const QJsonObject o = r.object(set, root, QStringLiteral("Zuschlag"));
    if (r.failed()) return;
    // Both must lie above 0. Under the 2023 rules the same fields are filled from the income
    // section, under other keys.
    p.weeksPerMonth = r.positive(o, path, QStringLiteral("Wochen je Monat"));
    p.daysPerMonth = r.positive(o, path, QStringLiteral("Tage je Monat"));
    p.supplementShare = r.share(o, path, QStringLiteral("Anteil der Differenz"));
    p.supplementPerChild = r.amount(o, path, QStringLiteral("je Kind"));
    p.supplementMaxCouple = r.amount(o, path, QStringLiteral("Höchstbetrag Paar"));
    p.supplementMaxSingle = r.amount(o, path, QStringLiteral("Höchstbetrag allein"));
    p.supplementSecondYearShare = r.share(o, path, QStringLiteral("Anteil zweites Jahr"));
}

// The divisors that turn a premium paid monthly, quarterly, half-yearly or yearly into a monthly one.
void readDivisors(Reader& r, const QJsonObject& income, const QStringList& path, ParameterSet& p) {
    const QStringList divisorPath = path + QStringList{QStringLiteral("Teiler Zahlungsweise")};
    // Exactly four divisors, each above 0. Unlike the amounts, they have no upper limit.
    const std::vector<double> divisors =
        r.numbers(r.array(income, path, QStringLiteral("Teiler Zahlungsweise"), 4, 4), divisorPath);
    if (!r.failed()) {
        if (std::any_of(divisors.begin(), divisors.end(), [](double d) { return d <= 0; }))
            r.fail(divisorPath, QStringLiteral("ein Teiler darf nicht 0 oder negativ sein"));
        std::copy(divisors.begin(), divisors.end(), p.premiumDivisors.begin());
    }
}

void readIncome(Reader& r, const QJsonObject& set, const QStringList& root, ParameterSet& p) {
    // Reads the 2007 income rules: premium divisors, the Riester deduction, and exemption bands
    // bounded either by "unter" (exclusive) or "bis" (inclusive).
    const QStringList path = root + QStringList{QStringLiteral("Einkommen")};
    const QJsonObject o = r.object(set, root, QStringLiteral("Einkommen"));
    if (r.failed()) return;
    readDivisors(r, o, path, p);
    p.riesterDeduction = r.amount(o, path, QStringLiteral("Absetzung Riester-Rente"));

    const QStringList exemptionPath = path + QStringList{QStringLiteral("Freibetrag")};
    const QJsonArray exemption = r.array(o, path, QStringLiteral("Freibetrag"));
    r.objects(exemption, exemptionPath, [&](const QJsonObject& e, const QStringList& ep) {
        ExemptionBand b;
        b.band = r.band(e, ep, QStringLiteral("unter"), QStringLiteral("bis"),
                        p.incomeExemption.size() + 1 == size_t(exemption.size()));
        // "unverändert" is optional, and anything other than true counts as false. A pass-through
        // band reads no base, share or start, so those fields keep their defaults.
        b.passThrough = e.value(QStringLiteral("unverändert")).toBool(false);
        if (!b.passThrough) {
            b.base = r.amount(e, ep, QStringLiteral("Grundbetrag"));
            b.share = r.share(e, ep, QStringLiteral("Anteil"));
            b.shareFrom = r.amount(e, ep, QStringLiteral("Anteil ab"));
        }
        p.incomeExemption.push_back(b);
    });
    r.checkRising(p.incomeExemption, exemptionPath);
}

void readAssets(Reader& r, const QJsonObject& set, const QStringList& root, ParameterSet& p) {
    const QStringList path = root + QStringList{QStringLiteral("Vermögen")};
    const QJsonObject o = r.object(set, root, QStringLiteral("Vermögen"));
    if (r.failed()) return;
    // Reads the 2007 asset rules: fixed deductions, adult allowances by birth date and age, a
    // pension pool and the vehicle limit.
    p.necessaryPurchases = r.amount(o, path, QStringLiteral("Absetzung notwendige Anschaffungen"));
    p.minorAllowance = r.amount(o, path, QStringLiteral("Freibetrag minderjährig"));

    const QStringList adultPath = path + QStringList{QStringLiteral("Freibetrag volljährig")};
    const QJsonArray adult = r.array(o, path, QStringLiteral("Freibetrag volljährig"));
    r.objects(adult, adultPath, [&](const QJsonObject& e, const QStringList& ep) {
        AllowanceRule a;
        const bool last = p.adultAllowance.size() + 1 == size_t(adult.size());
        // "geboren vor" is read only when present. Its presence must match the rule's position:
        // every rule but the last needs it, and the last, which covers everyone, must lack it.
        if (e.contains(QStringLiteral("geboren vor")))
            a.bornBefore = r.date(e.value(QStringLiteral("geboren vor")),
                                  ep + QStringList{QStringLiteral("geboren vor")});
        // Comparing last with has_value catches both mismatches at once: a last rule with a date,
        // or an earlier rule without one.
        if (!r.failed() && last == a.bornBefore.has_value())
            r.fail(ep, last ? QStringLiteral("die letzte Regel gilt für alle und hat kein „geboren vor“")
                            : QStringLiteral("jede Regel außer der letzten braucht „geboren vor“"));
        a.perYear = r.amount(e, ep, QStringLiteral("je Lebensjahr"));
        a.minimum = r.amount(e, ep, QStringLiteral("mindestens"));
        a.maximum = r.amount(e, ep, QStringLiteral("höchstens"));
        if (!r.failed() && a.minimum > a.maximum)
            r.fail(ep, QStringLiteral("„mindestens“ ist größer als „höchstens“"));
        p.adultAllowance.push_back(a);
    });
    p.pensionPoolPerYear = r.amount(o, path, QStringLiteral("Altersvorsorge je Lebensjahr"));
    p.pensionPoolMaximum = r.amount(o, path, QStringLiteral("Altersvorsorge höchstens"));
    p.vehicleExemptUpTo = r.amount(o, path, QStringLiteral("Kraftfahrzeug frei bis"));
}

// The rules in force since 2023: fixed level amounts, the needs as shares of them, the bands of earned
// income above the base allowance, and assets under the grace period or by age.
void readCurrentRules(Reader& r, const QJsonObject& set, const QStringList& root, ParameterSet& p) {
    // The 2023 values go into p.current, except the diets, premium divisors, weeks and days per
    // month and vehicle limit, which use the same fields as the 2007 sets.
    CurrentRules& c = p.current;
    const QStringList levelPath = root + QStringList{QStringLiteral("Regelbedarfsstufen")};
    // Exactly LevelCount amounts, each checked as a rate above 0 and at most 10000.
    const QJsonArray levels = r.array(set, root, QStringLiteral("Regelbedarfsstufen"), LevelCount, LevelCount);
    for (int i = 0; i < levels.size() && !r.failed(); ++i) {
        const QStringList itemPath = levelPath + QStringList{QString::number(i + 1)};
        // The path names the position, e.g. "Regelbedarfsstufen › 2".
        c.levelAmounts[i] = r.rate(r.checkedNumber(levels.at(i), itemPath), itemPath);
    }
    c.childSupplement = r.amount(set, root, QStringLiteral("Sofortzuschlag"));

    const QStringList needPath = root + QStringList{QStringLiteral("Mehrbedarf")};
    const QJsonObject needs = r.object(set, root, QStringLiteral("Mehrbedarf"));
    if (r.failed()) return;
    c.pregnancyShare = r.share(needs, needPath, QStringLiteral("Schwangerschaft Anteil"));
    const QStringList alonePath = needPath + QStringList{QStringLiteral("Alleinerziehend")};
    const QJsonObject alone = r.object(needs, needPath, QStringLiteral("Alleinerziehend"));
    if (r.failed()) return;
    c.singleParentHighShare = r.share(alone, alonePath, QStringLiteral("Anteil hoch"));
    c.singleParentPerChildShare = r.share(alone, alonePath, QStringLiteral("Anteil je Kind"));
    c.singleParentMaxShare = r.share(alone, alonePath, QStringLiteral("Anteil höchstens"));
    c.disabilityShare = r.share(needs, needPath, QStringLiteral("Behinderung Anteil"));
    c.unableToWorkShare = r.share(needs, needPath, QStringLiteral("nicht erwerbsfähig Merkzeichen G Anteil"));
    const QStringList waterPath = needPath + QStringList{QStringLiteral("Warmwasser Anteile nach Stufe")};
    const QJsonArray water =
        r.array(needs, needPath, QStringLiteral("Warmwasser Anteile nach Stufe"), LevelCount, LevelCount);
    // One hot-water share per level, so this list has the same length as the level amounts.
    for (int i = 0; i < water.size() && !r.failed(); ++i) {
        const QStringList itemPath = waterPath + QStringList{QString::number(i + 1)};
        c.hotWaterShares[i] = r.share(r.checkedNumber(water.at(i), itemPath), itemPath);
    }
    const QStringList dietPath = needPath + QStringList{QStringLiteral("Kostenaufwändige Ernährung")};
    r.objects(r.array(needs, needPath, QStringLiteral("Kostenaufwändige Ernährung")), dietPath,
              [&](const QJsonObject& e, const QStringList& ep) {
                  Diet d;
                  d.text = r.text(e, ep, QStringLiteral("Art"));
                  d.share = r.share(e, ep, QStringLiteral("Anteil"));
                  p.diets.push_back(d);
              });
    // Here diets carry a share instead of an amount. The first entry, standing for none, must be
    // 0; front() exists because the list needed at least one entry.
    if (!r.failed() && p.diets.front().share != 0)
        r.fail(dietPath + QStringList{QStringLiteral("1")},
               QStringLiteral("der erste Eintrag („keine“) muss den Anteil 0 haben"));

    const QStringList incomePath = root + QStringList{QStringLiteral("Einkommen")};
    const QJsonObject income = r.object(set, root, QStringLiteral("Einkommen"));
    if (r.failed()) return;
    readDivisors(r, income, incomePath, p);
    // Read before the bands, because the first band's start is compared against it.
    c.baseAllowance = r.amount(income, incomePath, QStringLiteral("Grundfreibetrag"));
    c.minijobLimit = r.amount(income, incomePath, QStringLiteral("Geringfügigkeitsgrenze"));
    c.u25Rule = r.flag(income, incomePath, QStringLiteral("U25-Regel"));
    const QStringList bandPath = incomePath + QStringList{QStringLiteral("Stufen")};
    const QJsonArray bands = r.array(income, incomePath, QStringLiteral("Stufen"));
    r.objects(bands, bandPath, [&](const QJsonObject& e, const QStringList& ep) {
        EarnedIncomeBand b;
        const bool last = c.bands.size() + 1 == size_t(bands.size());
        b.from = r.amount(e, ep, QStringLiteral("über"));
        // Only bands before the last read "bis". For the last band, a "bis" that is present is
        // refused below.
        if (!last) b.to = r.amount(e, ep, QStringLiteral("bis"));
        b.share = r.share(e, ep, QStringLiteral("Anteil"));
        b.notUnderU25 = e.value(QStringLiteral("nicht unter U25-Regel")).toBool(false);
        // After an error the band is not pushed, which does not matter because the walk stops.
        // Without an error it is pushed even if one of the checks below fails.
        if (r.failed()) return;
        if (last && e.contains(QStringLiteral("bis")))
            r.fail(ep, QStringLiteral("die letzte Stufe reicht bis zur Obergrenze und hat kein „bis“"));
        else if (b.to && *b.to <= b.from)
            r.fail(ep, QStringLiteral("„bis“ muss über „über“ liegen"));
        else if (c.bands.empty() ? b.from != c.baseAllowance : b.from != *c.bands.back().to)
            r.fail(ep, c.bands.empty()
                           ? QStringLiteral("die erste Stufe beginnt beim Grundfreibetrag")
                           : QStringLiteral("eine Stufe beginnt, wo die vorige endet"));
        c.bands.push_back(b);
    });
    c.upperLimit = r.amount(income, incomePath, QStringLiteral("Obergrenze"));
    c.upperLimitWithChild = r.amount(income, incomePath, QStringLiteral("Obergrenze mit minderjährigem Kind"));
    // The last band runs on to the upper limit, so that limit must lie above the band's start.
    // Only upperLimit is checked, not upperLimitWithChild.
    if (!r.failed() && !c.bands.empty() && c.bands.back().from >= c.upperLimit)
        r.fail(incomePath + QStringList{QStringLiteral("Obergrenze")},
               QStringLiteral("die Obergrenze muss über dem Beginn der letzten Stufe liegen"));
    c.childEarningsFree = r.amount(income, incomePath, QStringLiteral("Erwerbseinkommen unter 15 frei bis"));
    c.insuranceAllowance = r.amount(income, incomePath, QStringLiteral("Versicherungspauschale"));
    c.childBenefit = r.amount(income, incomePath, QStringLiteral("Kindergeld"));
    const QStringList advancePath = incomePath + QStringList{QStringLiteral("Unterhaltsvorschuss")};
    const std::vector<double> advance =
        r.amounts(r.array(income, incomePath, QStringLiteral("Unterhaltsvorschuss"), 3, 3), advancePath);
    if (!r.failed()) std::copy(advance.begin(), advance.end(), c.maintenanceAdvance.begin());
    p.weeksPerMonth = r.positive(income, incomePath, QStringLiteral("Arbeitslosengeld Wochen je Monat"));
    p.daysPerMonth = r.positive(income, incomePath, QStringLiteral("Arbeitslosengeld Tage je Monat"));

    const QStringList assetPath = root + QStringList{QStringLiteral("Vermögen")};
    const QJsonObject assets = r.object(set, root, QStringLiteral("Vermögen"));
    if (r.failed()) return;
    const QString rule = r.text(assets, assetPath, QStringLiteral("Regel"));
    if (r.failed()) return;
    // Two asset schemes exist. "Karenzzeit" gives fixed allowances for the applicant and each
    // further member, and "Alter" gives allowances by age band. Any other text is an error.
    if (rule == QLatin1String("Karenzzeit")) {
        c.gracePeriod = true;
        c.applicantAllowance = r.amount(assets, assetPath, QStringLiteral("Antragsteller"));
        c.furtherMemberAllowance = r.amount(assets, assetPath, QStringLiteral("je weitere Person"));
    } else if (rule == QLatin1String("Alter")) {
        c.gracePeriod = false;
        const QStringList agePath = assetPath + QStringList{QStringLiteral("Freibeträge nach Alter")};
        const QJsonArray ages = r.array(assets, assetPath, QStringLiteral("Freibeträge nach Alter"));
        r.objects(ages, agePath, [&](const QJsonObject& e, const QStringList& ep) {
            AgeAllowance a;
            const bool last = c.ageAllowances.size() + 1 == size_t(ages.size());
            // Only entries before the last carry "unter Alter", and the values must rise strictly:
            // under 30 followed by under 30 is refused.
            if (!last) a.belowAge = r.wholeNumber(e, ep, QStringLiteral("unter Alter"));
            a.amount = r.amount(e, ep, QStringLiteral("Betrag"));
            if (r.failed()) return;
            if (last && e.contains(QStringLiteral("unter Alter")))
                r.fail(ep, QStringLiteral("die letzte Stufe darf keine Obergrenze haben"));
            else if (a.belowAge && !c.ageAllowances.empty() && *a.belowAge <= *c.ageAllowances.back().belowAge)
                r.fail(ep, QStringLiteral("die Grenzen müssen steigen"));
            c.ageAllowances.push_back(a);
        });
    } else {
        r.fail(assetPath + QStringList{QStringLiteral("Regel")},
               QStringLiteral("„Karenzzeit“ oder „Alter“ erwartet, nicht „%1“").arg(rule));
    }
    // Read under both schemes; after an error the call returns 0, and the error is reported
    // anyway.
    p.vehicleExemptUpTo = r.amount(assets, assetPath, QStringLiteral("Kraftfahrzeug frei bis"));
}

} // namespace

// Produces text such as "<Bezeichnung>, Stand dd.MM.yyyy".
QString ParameterSet::label() const {
    return benefitName + QStringLiteral(", Stand ") + validFrom.toString(QStringLiteral("dd.MM.yyyy"));
}

// error may be null, in which case no message is written. A missing file and an unreadable file
// get their own messages; faulty content is reported by fromJson.
std::optional<EstimateParameters> EstimateParameters::load(const QString& path, QString* error) {
    QFile file(path);
    if (!file.exists()) {
        if (error)
            *error = QStringLiteral("Die Parameterdatei der Leistungsberechnung fehlt: %1\n"
                                    "Ohne sie kann keine Leistung berechnet werden.")
                         .arg(path);
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error =
                QStringLiteral("Die Parameterdatei der Leistungsberechnung kann nicht gelesen werden: %1\n%2")
                    .arg(path, file.errorString());
        return std::nullopt;
    }
    return fromJson(file.readAll(), path, error);
}

std::optional<EstimateParameters> EstimateParameters::fromJson(const QByteArray& json, const QString& source,
                                                               QString* error) {
    // Every error in the content passes through here, prefixed with the source so the user knows
    // which file is meant. Returning std::nullopt lets each check end fromJson with a single
    // return.
    const auto fault = [&](const QString& what) {
        if (error)
            *error = QStringLiteral("Die Parameterdatei der Leistungsberechnung ist fehlerhaft: %1\n%2")
                         .arg(source, what);
        return std::nullopt;
    };

    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fault(QStringLiteral("Kein gültiges JSON (%1 bei Zeichen %2).")
                         .arg(parseError.errorString())
                         .arg(parseError.offset));
    if (!doc.isObject()) return fault(QStringLiteral("Das Dokument ist kein JSON-Objekt."));
    const QJsonObject top = doc.object();
    // Header checks run before any set is read. A missing "Format" reads as an empty string, and a
    // missing or non-integer "Version" reads as -1, so both are refused.
    if (top.value(QStringLiteral("Format")).toString() != QLatin1String("velmora-leistungsparameter"))
        return fault(QStringLiteral("„Format“ ist nicht „velmora-leistungsparameter“."));
    if (top.value(QStringLiteral("Version")).toInt(-1) != 1)
        return fault(QStringLiteral("Nur „Version“ 1 wird verstanden."));

    // One Reader serves all sets, so the first error anywhere in the file is the one reported.
    Reader r;
    EstimateParameters result;
    result.m_source = source;
    const QStringList setsPath{QStringLiteral("Parametersätze")};
    // The list needs at least one set.
    r.objects(r.array(top, {}, QStringLiteral("Parametersätze")), setsPath,
              [&](const QJsonObject& set, const QStringList& root) {
                  ParameterSet p;
                  const QStringList datePath = root + QStringList{QStringLiteral("gültig ab")};
                  // If "gültig ab" is missing, member records that error and the date check stays
                  // silent.
                  p.validFrom = r.date(r.member(set, root, QStringLiteral("gültig ab")), datePath);
                  // A change of figures is a new set after the last one, so that the file reads as
                  // the history it is and no set hides behind a later one.
                  if (!r.failed() && !result.m_sets.empty()) {
                      const QDate previous = result.m_sets.back().validFrom;
                      if (p.validFrom == previous)
                          r.fail(datePath, QStringLiteral("zwei Parametersätze gelten ab demselben Tag (%1)")
                                               .arg(formatDay(previous)));
                      else if (p.validFrom < previous)
                          r.fail(datePath, QStringLiteral("die Parametersätze müssen nach „gültig ab“ "
                                                          "aufsteigend geordnet sein (%1 folgt auf %2)")
                                               .arg(formatDay(p.validFrom), formatDay(previous)));
                  }
                  // Both texts are read even after a date error; they come back empty then.
                  const QString kind = r.text(set, root, QStringLiteral("Art"));
                  p.benefitName = r.text(set, root, QStringLiteral("Bezeichnung"));
                  // After an error the set is not pushed; the walk stops anyway.
                  if (r.failed()) return;
                  if (kind == QLatin1String("2007")) {
                      p.kind = RuleKind::Rules2007;
                      readStandardRates(r, set, root, p);
                      readAdditionalNeeds(r, set, root, p);
                      readHousing(r, set, root, p);
                      readSupplement(r, set, root, p);
                      readIncome(r, set, root, p);
                      readAssets(r, set, root, p);
                  } else if (kind == QLatin1String("2023")) {
                      p.kind = RuleKind::Rules2023;
                      readCurrentRules(r, set, root, p);
                  } else {
                      r.fail(root + QStringList{QStringLiteral("Art")},
                             QStringLiteral("„2007“ oder „2023“ erwartet, nicht „%1“").arg(kind));
                  }
                  // Sets of both kinds share one list, ordered by date across kinds.
                  result.m_sets.push_back(std::move(p));
              });
    // The full stop ends the sentence formed by path and rule.
    if (r.failed()) return fault(r.error() + QLatin1Char('.'));
    return result;
}

// Sets ascend by date, so the last set of the kind starting on or before the day is the one in
// force. With sets from A and B where A < B, a day between them gets A's set, a day from B on gets
// B's, and a day before A gets nullptr. Sets of the other kind are skipped.
const ParameterSet* EstimateParameters::setFor(const QDate& day, RuleKind kind) const {
    const ParameterSet* found = nullptr;
    for (const ParameterSet& s : m_sets)
        if (s.kind == kind && s.validFrom <= day) found = &s;
    return found;
}

// The first 2023 set in the list is the earliest, because the list is ordered. If no 2023 set
// applies to a day while such a set exists, the day lies before it, and the message points to the
// 2007 rules. In every other case, including when the file has no 2023 set, the general message
// names the file and the day.
QString EstimateParameters::noSetMessage(const QDate& day, RuleKind kind) const {
    if (kind == RuleKind::Rules2023) {
        const auto first = std::find_if(m_sets.begin(), m_sets.end(),
                                        [](const ParameterSet& s) { return s.kind == RuleKind::Rules2023; });
        if (first != m_sets.end())
            return QStringLiteral("Für Stichtage vor dem %1 ist kein geltendes Recht hinterlegt; wählen Sie "
                                  "den Rechtsstand 2007.")
                .arg(formatDay(first->validFrom));
    }
    return QStringLiteral("Die Parameterdatei %1 enthält keinen Parametersatz, der am %2 gilt.")
        .arg(m_source, formatDay(day));
}

} // namespace estimate
