/*
 * Computes a benefit estimate for a household under the older parameter sets, while sets of kind
 * Rules2023 are handed to ComputeCurrentEstimate. ComputeEstimate runs fixed steps over one
 * EstimateResult: standard rates, additional needs, housing costs, the supplement, counted income
 * and counted assets, and finally the figure that combines them. Later steps read what earlier
 * ones wrote, and out.persons and the per-person rows of out.assets follow the order of
 * input.persons by position. A figure that needs a missing birth date or a non-zero head count
 * stays uncomputed and adds a line to a deduplicated problem list. The estimate is complete only
 * when that list is empty.
 */
#include "Estimate.h"

#include "EstimateCaptions.h"
#include "EstimateCurrent.h"

#include <QRegularExpression>
#include <algorithm>

namespace estimate {

namespace {

// Returns the first band containing the value; a value outside every band falls back to the last
// band, so only an empty list gives null. Example: bands 0–5 and 6–13 with value 20 yield the
// second.
template <typename T> const T* findBand(const std::vector<T>& bands, double value) {
    for (const T& b : bands)
        if (b.band.contains(value)) return &b;
    return bands.empty() ? nullptr : &bands.back();
}

QString birthDateProblem(const QString& step, const QString& name) {
    return QStringLiteral("Fehler bei der Berechnung %1! Geburtsdatum fehlt oder ist fehlerhaft von: %2")
        .arg(step, name);
}

// Collects the problems of one run; every figure that cannot be computed adds one line, once.
struct Problems {
    QStringList lines;
    // Lines are compared by exact text, so a person missing a birth date gets one line per step
    // that needs it, but repeats within one step collapse into one.
    void add(const QString& line) {
        if (!lines.contains(line)) lines << line;
    }
};

// Builds one PersonRate per input person in input order. A lone person gets the single rate. A
// Partner in second place makes rows 0 and 1 a couple whose rates depend on both being of age;
// otherwise row 0 gets the single rate. Every remaining row gets the further-person rate from the
// band of its age. With no persons nothing is assigned.
void computeStandardRates(const EstimateInput& in, const ParameterSet& p, EstimateResult& out,
                          Problems& problems) {
    for (const EstimatePerson& person : in.persons) {
        PersonRate row;
        row.ident = person.ident;
        row.name = person.name();
        row.birthDate = person.birthDate;
        // The age stays empty for an invalid birth date; later steps report that instead of
        // computing.
        if (person.birthDate.isValid()) row.age = AgeInYears(person.birthDate, in.day);
        row.type = person.type;
        out.persons.push_back(row);
    }
    auto& rows = out.persons;
    const auto missingAge = [&](const PersonRate& r) {
        problems.add(birthDateProblem(QStringLiteral("des Regelbedarfs"), r.name));
    };

    size_t next = 0;
    if (rows.size() == 1) {
        rows[0].rate = p.singleRate;
        next = 1;
    } else if (rows.size() >= 2 && rows[1].type == Partner) {
        if (rows[0].age && rows[1].age) {
            const bool applicantOfAge = *rows[0].age >= p.ageOfMajority;
            const bool partnerOfAge = *rows[1].age >= p.ageOfMajority;
            // Every entry matching both flags is applied, so with duplicates the last one wins;
            // with no match both rates keep their starting value. Example: applicant 17 and
            // partner 25 with ageOfMajority 18 look for applicantOfAge false and partnerOfAge
            // true.
            for (const CoupleRate& c : p.coupleRates) {
                if (c.applicantOfAge == applicantOfAge && c.partnerOfAge == partnerOfAge) {
                    rows[0].rate = c.applicantRate;
                    rows[1].rate = c.partnerRate;
                }
            }
        } else {
            // Both rates depend on both ages, so neither can be given.
            if (!rows[0].age) missingAge(rows[0]);
            if (!rows[1].age) missingAge(rows[1]);
        }
        next = 2;
    } else if (rows.size() >= 2) {
        rows[0].rate = p.singleRate;
        next = 1;
    }
    // Rows without an age get no rate and a problem line; the same age bands serve every further
    // person, whatever the type.
    for (size_t i = next; i < rows.size(); ++i) {
        if (!rows[i].age) {
            missingAge(rows[i]);
            continue;
        }
        if (const RateBand* b = findBand(p.furtherPersonRates, *rows[i].age)) rows[i].rate = b->rate;
    }
    for (const PersonRate& r : rows)
        out.ratesTotal += r.rate;
}

// Share of the applicant's rate for a single parent, by the children's ages in list order (oldest
// first). Nothing when an age it needs is unknown; `unknown` then names those children.
std::optional<double> singleParentShare(const std::vector<const PersonRate*>& children, const ParameterSet& p,
                                        std::vector<const PersonRate*>* unknown) {
    const size_t n = children.size();
    // With no children there is no single-parent share.
    if (n == 0) return 0.0;
    if (n == 1) {
        if (!children[0]->age) {
            unknown->push_back(children[0]);
            return std::nullopt;
        }
        const ShareBand* b = findBand(p.singleParentOneChild, *children[0]->age);
        return b ? b->share : 0.0;
    }
    // With two children, one known age below its threshold is enough for the high share, even when
    // the other age is unknown; the low share needs both ages. Example: an unknown older age and a
    // younger age below twoChildrenYoungerBelow give the high share and report nothing.
    if (n == 2) {
        const auto& older = children[0]->age;
        const auto& younger = children[1]->age;
        if ((older && *older < p.twoChildrenOlderBelow) || (younger && *younger < p.twoChildrenYoungerBelow))
            return p.twoChildrenHighShare;
        if (older && younger) return p.twoChildrenLowShare;
        if (!older) unknown->push_back(children[0]);
        if (!younger) unknown->push_back(children[1]);
        return std::nullopt;
    }
    // From three children on, ages are not read: the last entry with fromChildren ≤ n wins, so the
    // list must rise by fromChildren. Entries for 3 and 4 children with n = 5 give the 4-children
    // share, and an n below every entry gives 0.
    double share = 0;
    for (const ChildCountShare& c : p.singleParentMoreChildren)
        if (size_t(c.fromChildren) <= n) share = c.share;
    return share;
}

// Adds one row for each person flagged hasAdditionalNeeds; every need except diet is a share of
// that person's own standard rate. children points into out.persons, which must not grow while the
// pointers are used, and out.persons[i] is taken to belong to in.persons[i].
void computeAdditionalNeeds(const EstimateInput& in, const ParameterSet& p, EstimateResult& out,
                            Problems& problems) {
    std::vector<const PersonRate*> children;
    for (const PersonRate& r : out.persons)
        if (r.type == FurtherPerson) children.push_back(&r);

    for (size_t i = 0; i < in.persons.size(); ++i) {
        const EstimatePerson& person = in.persons[i];
        if (!person.hasAdditionalNeeds) continue;
        const double rate = out.persons[i].rate;
        AdditionalNeed row;
        row.ident = person.ident;
        row.name = person.name();
        if (person.pregnant) row.pregnancy = p.pregnancyShare * rate;
        // Only the applicant can get the single-parent need; the children are all FurtherPerson
        // rows, in list order.
        if (person.type == Applicant && person.singleParent) {
            std::vector<const PersonRate*> unknown;
            const std::optional<double> share = singleParentShare(children, p, &unknown);
            if (share) row.singleParent = *share * rate;
            for (const PersonRate* child : unknown)
                problems.add(
                    birthDateProblem(QStringLiteral("des Mehrbedarfs für Alleinerziehende"), child->name));
        }
        if (person.disabled) row.disability = p.disabilityShare * rate;

        // A diet index outside the table falls back to entry 0; for example, index 7 with three
        // diets uses entry 0. An empty table gives empty text and amount 0.
        int diet = in.dietByPerson.value(person.ident, 0);
        if (diet < 0 || size_t(diet) >= p.diets.size()) diet = 0;
        row.dietIndex = diet;
        row.dietText = p.diets.empty() ? QString() : p.diets[diet].text;
        row.diet = p.diets.empty() ? 0 : p.diets[diet].amount;
        row.total = row.pregnancy + row.singleParent + row.disability + row.diet;
        out.additionalNeeds.push_back(row);
        out.additionalNeedsTotal += row.total;
    }
}

void computeHousing(const EstimateInput& in, const ParameterSet& p, EstimateResult& out, Problems& problems) {
    Housing& h = out.housing;
    const Living& l = in.living;
    const int members = int(in.persons.size());
    const int others = OtherPersonCount(l.personCountText);
    const int n = members + others;
    h.household = {double(members), double(others), double(n), l.mainWohn != 0 ? l.mainWohn : l.mainBig,
                   AdequateArea(n, l, p).value_or(0)};

    // The share of the persons outside the household community; a flat of nobody has no shares.
    const auto othersShare = [&](double amount) {
        if (n == 0) {
            problems.add(QStringLiteral("Die Kosten der Unterkunft können nicht aufgeteilt werden: "
                                        "Die Zahl der Personen in der Wohnung ist 0."));
            return 0.0;
        }
        // Costs are split per head; for example, 900 with 2 members and 1 other gives 300 to the
        // others and leaves 600.
        return amount / n * others;
    };

    h.heating[0] = l.heatingFlatRate ? l.heatingFlatRateAmount : l.heating;
    // Without an adequate area the ceiling is 0, which caps the granted heating at 0.
    h.heating[1] = p.heatingPerSquareMetre * h.household[4];
    h.heating[2] = std::min(h.heating[0], h.heating[1]);
    h.heating[3] = othersShare(h.heating[2]);
    h.heating[4] = h.heating[2] - h.heating[3];
    h.heating[5] = l.centralWarmWater ? p.warmWaterShare * h.heating[4] : 0;
    h.heating[6] = h.heating[4] - h.heating[5];

    // The level is clamped into the table's range before RentCeiling indexes with it.
    const int level = std::clamp(in.rentLevel, 0, RentLevelCount - 1);
    h.rent[0] = (l.owner ? l.ownerInterest : l.rent) + l.otherCosts;
    h.rent[1] = RentCeiling(n, level, p);
    // Keeps the lower of actual cost and ceiling; on equality the actual cost is kept.
    h.rent[2] = h.rent[1] >= h.rent[0] ? h.rent[0] : h.rent[1];
    h.rent[3] = othersShare(h.rent[2]);
    h.rent[4] = h.rent[2] - h.rent[3];

    h.total = h.rent[4] + h.heating[6];
}

// Leaves all rows 0 when there is no benefit row. Row 0 is the earlier monthly benefit, row 1 the
// housing benefit and row 2 the applicant's present need. The supplement is a share of the
// positive gap, capped by a maximum raised per child, and row 7 scales the capped value for the
// second year.
void computeSupplement(const EstimateInput& in, const ParameterSet& p, EstimateResult& out) {
    Supplement& s = out.supplement;
    s.firstCaption = captions::supplementRows().first();
    s.rows.fill(0);
    if (in.benefitRows.empty()) return;

    // Only the first two rows take part; an end date that is no date counts as 0.
    const BenefitRow& first = in.benefitRows[0];
    const auto dayNumber = [](const QString& text) {
        const QDate d = parseDateText(text);
        return d.isValid() ? d.toJulianDay() : 0;
    };
    const BenefitRow* used = &first;
    if (in.benefitRows.size() >= 2) {
        const BenefitRow& second = in.benefitRows[1];
        const qint64 firstEnd = dayNumber(first.endText);
        const qint64 secondEnd = dayNumber(second.endText);
        // The first row is kept when its end day is earlier than the second's or the second's end
        // does not parse; an unparseable first end counts as 0 and is kept against any valid
        // second end. The second row is used only when the first ends on or after a valid second
        // end.
        if (!(firstEnd < secondEnd || secondEnd == 0)) used = &second;
    }

    s.firstCaption = QStringLiteral("letzter Bezug am ") + used->endText.trimmed() +
                     QStringLiteral(" in Höhe von monatl.");
    s.rows[0] = MonthlyBenefit(*used, p);
    s.rows[1] = used->housingBenefit;

    const EstimatePerson* applicant = in.persons.empty() ? nullptr : &in.persons[0];
    if (applicant) {
        double needs = 0;
        for (const AdditionalNeed& a : out.additionalNeeds)
            if (a.ident == applicant->ident) needs = a.total;
        const double members = out.housing.household[0];
        // The applicant's present need is the rate plus their own additional needs plus a
        // per-member share of housing; members is at least 1 here because the applicant exists.
        s.rows[2] = out.persons[0].rate + needs + out.housing.total / members;
    }
    const double difference = s.rows[0] + s.rows[1] - s.rows[2];
    s.rows[3] = difference > 0 ? p.supplementShare * difference : 0;

    const auto children = std::count_if(in.persons.begin(), in.persons.end(),
                                        [](const EstimatePerson& e) { return e.type == FurtherPerson; });
    s.rows[4] = p.supplementPerChild * double(children);
    // Only a Partner in second place makes the couple maximum apply, as in computeStandardRates.
    const bool couple = in.persons.size() >= 2 && in.persons[1].type == Partner;
    s.rows[5] = (couple ? p.supplementMaxCouple : p.supplementMaxSingle) + s.rows[4];
    s.rows[6] = std::min(s.rows[3], s.rows[5]);
    s.rows[7] = p.supplementSecondYearShare * s.rows[6];
}

// counted is never negative; for example, income 1000, deductions 200 and exemption 250 give 550.
void finishIncomeRow(IncomeRow& row, const ParameterSet& p) {
    const double x = row.income - row.deductions;
    row.exemption = IncomeExemption(x, p);
    row.counted = std::max(0.0, x - row.exemption);
}

void computeIncome(const EstimateInput& in, const ParameterSet& p, EstimateResult& out) {
    // Child benefit is added only to the person whose trimmed ident equals this value; an empty
    // value assigns it to nobody.
    const QString childBenefitPerson = in.childBenefitPerson.trimmed();
    IncomeRow total;
    total.name = QStringLiteral("Gesamt");
    for (const EstimatePerson& e : in.persons) {
        IncomeRow row;
        row.name = e.name();
        const bool receivesChildBenefit =
            !childBenefitPerson.isEmpty() && childBenefitPerson == e.ident.trimmed();
        // Added in the order the sources are listed, so that the unrounded sums are reproducible.
        for (double v : {e.pension, e.otherRegular, e.irregular, e.selfEmployed, e.pay, e.furtherPayments,
                         e.oneOffPayments, e.maintenanceCash, e.maintenanceInKind,
                         receivesChildBenefit ? in.childBenefit : 0.0, e.maintenanceSpouse,
                         e.maintenanceCarer, e.maintenanceChild, CountedBenefit(e, in.day, p)})
            row.income += v;
        // Premiums are first turned into monthly amounts; the Riester deduction is one flat amount
        // once any contract exists.
        for (double v : {MonthlyPremium(e.vehicleInsurance, p), MonthlyPremium(e.otherInsurance, p),
                         MonthlyPremium(e.pensionProvision, p), e.otherDeductions, e.businessExpenses,
                         e.payDeductions, e.riesterContracts > 0 ? p.riesterDeduction : 0.0})
            row.deductions += v;
        finishIncomeRow(row, p);
        total.income += row.income;
        total.deductions += row.deductions;
        out.income.push_back(row);
    }
    // The household's figure is computed from its own totals, and so is the exemption it shows.
    finishIncomeRow(total, p);
    out.income.push_back(total);
}

// Each person deducts the fixed necessaryPurchases amount and gets an allowance by age. An adult
// gets age × perYear of the first rule whose bornBefore lies after the birth date, or else of the
// last rule, kept within its bounds. Example: perYear 100, minimum 1000 and maximum 5000 give 4000
// at 40 and 5000 at 60. adultAllowance must not be empty once an adult is present. Applicant and
// partner of age also fill a shared pension pool, capped at its maximum.
void computeAssets(const EstimateInput& in, const ParameterSet& p, EstimateResult& out, Problems& problems) {
    double pool = 0;
    for (size_t i = 0; i < in.persons.size(); ++i) {
        const EstimatePerson& e = in.persons[i];
        const PersonRate& r = out.persons[i];
        AssetRow row;
        row.name = e.name();
        row.deductions = p.necessaryPurchases;
        if (!r.age) {
            problems.add(birthDateProblem(QStringLiteral("der Vermögensfreigrenze"), r.name));
        } else if (*r.age < p.ageOfMajority) {
            row.allowance = p.minorAllowance;
        } else {
            const AllowanceRule* rule = &p.adultAllowance.back();
            for (const AllowanceRule& a : p.adultAllowance) {
                if (a.bornBefore && e.birthDate < *a.bornBefore) {
                    rule = &a;
                    break;
                }
            }
            row.allowance = std::clamp(*r.age * rule->perYear, rule->minimum, rule->maximum);
            if (e.type == Applicant || e.type == Partner)
                pool = std::min(pool + *r.age * p.pensionPoolPerYear, p.pensionPoolMaximum);
        }
        out.assets.push_back(row);
    }

    // The pool is used up in person order, so earlier persons get their provision deducted first.
    // Other assets count for the first person only, and vehicles count only above the exempt
    // amount, and then in full.
    for (size_t i = 0; i < in.persons.size(); ++i) {
        const EstimatePerson& e = in.persons[i];
        // Retirement provision is deductible only as far as the pool still reaches.
        const double provision = std::min(e.insuranceProvision, pool);
        pool -= provision;
        double sum = 0;
        for (double v :
             {e.securities, e.cash, e.builtLand, e.land, i == 0 ? in.otherAssets : 0.0, e.buildingSavings,
              e.currentAccounts, e.vehicles > p.vehicleExemptUpTo ? e.vehicles : 0.0,
              e.insuranceAll - provision - e.insuranceRiester, e.savingsBooks})
            sum += v;
        out.assets[i].assets = sum;
    }

    // A couple's assets belong to both of them alike.
    const bool hasPartner = std::any_of(in.persons.begin(), in.persons.end(),
                                        [](const EstimatePerson& e) { return e.type == Partner; });
    // Any Partner in the list makes rows 0 and 1 share their sum equally; for example, 10000 and
    // 2000 become 6000 each.
    if (hasPartner && out.assets.size() >= 2) {
        const double half = (out.assets[0].assets + out.assets[1].assets) / 2;
        out.assets[0].assets = half;
        out.assets[1].assets = half;
    }

    // The total row subtracts summed deductions and allowances from summed assets, so one person's
    // unused allowance offsets another's assets, unlike the floored per-person rows.
    AssetRow total;
    total.name = QStringLiteral("Gesamt");
    for (AssetRow& row : out.assets) {
        row.counted = std::max(0.0, row.assets - row.deductions - row.allowance);
        total.assets += row.assets;
        total.deductions += row.deductions;
        total.allowance += row.allowance;
    }
    total.counted = std::max(0.0, total.assets - total.deductions - total.allowance);
    out.assets.push_back(total);
}

// The benefit adds rates, additional needs, housing and the capped supplement, subtracts counted
// income and assets, and is never negative. The formula reads positions 0 to 5, so the Result
// constants above must be 0 to 5 in this order. income and assets end with their total rows, which
// back() reads.
void computeResult(EstimateResult& out) {
    auto& r = out.result;
    r[ResultStandardRates] = out.ratesTotal;
    r[ResultAdditionalNeeds] = out.additionalNeedsTotal;
    r[ResultHousing] = out.housing.total;
    r[ResultSupplement] = out.supplement.rows[6];
    r[ResultIncome] = out.income.back().counted;
    r[ResultAssets] = out.assets.back().counted;
    r[ResultBenefit] = std::max(0.0, r[0] + r[1] + r[2] + r[3] - r[4] - r[5]);
}

} // namespace

EstimateResult ComputeEstimate(const EstimateInput& input, const ParameterSet& parameters) {
    if (parameters.kind == RuleKind::Rules2023) return ComputeCurrentEstimate(input, parameters);
    EstimateResult out;
    out.law = Law{false, parameters.validFrom, parameters.benefitName, parameters.label()};
    Problems problems;
    // An empty household is reported, but every step still runs and still appends the total rows
    // that computeResult reads.
    if (input.persons.empty())
        problems.add(
            QStringLiteral("Der Antrag enthält keine Person; es kann kein Bedarf ermittelt werden."));
    // The order is binding: each step reads the figures of the steps before it.
    computeStandardRates(input, parameters, out, problems);
    computeAdditionalNeeds(input, parameters, out, problems);
    computeHousing(input, parameters, out, problems);
    computeSupplement(input, parameters, out);
    computeIncome(input, parameters, out);
    computeAssets(input, parameters, out, problems);
    computeResult(out);
    out.problems = problems.lines;
    out.complete = out.problems.isEmpty();
    return out;
}

// Counts completed years on the given day. For someone born on 29 February, the anniversary in
// other years falls on 1 March, so the age rises then.
int AgeInYears(const QDate& birth, const QDate& day) {
    int age = day.year() - birth.year();
    QDate anniversary(day.year(), birth.month(), birth.day());
    if (!anniversary.isValid()) anniversary = QDate(day.year(), 3, 1);
    if (day < anniversary) --age;
    return age;
}

// Accepts D.M.YYYY with one- or two-digit day and month, or YYYY-MM-DD, each optionally followed
// by a space or T and anything else, such as a time. Other text, and numbers that form no calendar
// day such as 31.2., give an invalid date.
QDate parseDateText(const QString& text) {
    static const QRegularExpression german(QStringLiteral(R"(^(\d{1,2})\.(\d{1,2})\.(\d{4})(?:[ T].*)?$)"));
    static const QRegularExpression iso(QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})(?:[ T].*)?$)"));
    const QString t = text.trimmed();
    if (const auto m = german.match(t); m.hasMatch())
        return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (const auto m = iso.match(t); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return {};
}

// The whole amount stays exempt when there are no bands or the band is pass-through. Otherwise it
// is base plus a share of the part above shareFrom; for example, base 100, share 0.2, shareFrom
// 100 and x 600 give 200.
double IncomeExemption(double x, const ParameterSet& parameters) {
    const ExemptionBand* b = findBand(parameters.incomeExemption, x);
    if (!b || b->passThrough) return x;
    return b->base + b->share * (x - b->shareFrom);
}

// Households within the table read their row; larger ones extend the last row by the
// further-person amount per extra person. With RentTableSizes of 5, seven persons get row 5 plus
// twice that amount. level must already be in range.
double RentCeiling(int persons, int level, const ParameterSet& parameters) {
    if (persons >= 1 && persons <= RentTableSizes) return parameters.rentCeilings[persons - 1][level];
    return parameters.rentCeilings[RentTableSizes - 1][level] +
           (persons - RentTableSizes) * parameters.rentCeilingFurtherPerson[level];
}

// There is no area outside 1 to areaMaxPersons. Within that range, each rule uses its size table
// as far as it reaches, and otherwise perPerson × persons + base.
std::optional<double> AdequateArea(int persons, const Living& living, const ParameterSet& parameters) {
    if (persons < 1 || persons > parameters.areaMaxPersons) return std::nullopt;
    const auto area = [persons](const AreaRule& rule) {
        return size_t(persons) <= rule.bySize.size() ? rule.bySize[persons - 1]
                                                     : rule.perPerson * persons + rule.base;
    };
    // A later rule wins: a house over a flat over a rented flat.
    double result = area(parameters.areaRented);
    if (living.ownerFlat) result = area(parameters.areaOwnerFlat);
    if (living.ownerHouse) result = area(parameters.areaOwnerHouse);
    return result;
}

// Divides by the divisor of each set interval flag; if several flags are set, the amount is
// divided by each of them.
double MonthlyPremium(const Premium& premium, const ParameterSet& parameters) {
    double amount = premium.amount;
    for (size_t i = 0; i < premium.interval.size(); ++i)
        if (premium.interval[i]) amount /= parameters.premiumDivisors[i];
    return amount;
}

// amount is per week or per day and is made monthly by the matching factor.
double MonthlyBenefit(const BenefitRow& row, const ParameterSet& parameters) {
    return row.amount * (row.weekly ? parameters.weeksPerMonth : parameters.daysPerMonth);
}

// A benefit counts only while the day lies before its end, which is taken from lapsedSinceText
// when lapsed; an end that does not parse counts nothing.
double CountedBenefit(const EstimatePerson& person, const QDate& day, const ParameterSet& parameters) {
    if (!person.benefit) return 0;
    const BenefitRow& b = *person.benefit;
    const QDate end = parseDateText(b.lapsed ? b.lapsedSinceText : b.endText);
    return end.isValid() && day < end ? MonthlyBenefit(b, parameters) : 0;
}

// Text that is no whole number, such as "zwei", counts as 0; " 3 " counts as 3 after trimming.
int OtherPersonCount(const QString& text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace estimate
