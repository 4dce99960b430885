/*
 * Computes the estimate under the rules since 2023 in whole cents, turning each euro input into
 * cents once and back into euros only when filling the result. ComputeCurrentEstimate runs fixed
 * steps that build on each other: ages and membership, standard needs, per-head housing,
 * additional needs, each member's total need, income, pooled assets and the claim. The order
 * matters: the level found for the standard needs feeds the additional needs, and the total need
 * must be known before the further members' income decides how much of their child benefit passes
 * to a parent. Problems such as a missing birth date are collected and mark the result incomplete.
 */
#include "EstimateCurrent.h"

#include "Estimate.h"
#include "EstimateCaptions.h"

#include <algorithm>
#include <cmath>

namespace estimate {

namespace {

// The rules since 2023 compute in whole cents, rounded half up at each product and division (§ 41 (2)
// SGB II), so that every figure matches one computed by hand to the cent.
using Cents = qint64;

// Rounds to the nearest cent with halves away from zero; from here on all arithmetic is on
// integers.
Cents cents(double euros) {
    return std::llround(euros * 100.0);
}

double euros(Cents c) {
    return double(c) / 100.0;
}

// A share is a multiple of 0.0001; in basis points the product with cents is exact before it rounds.
Cents basisPoints(double share) {
    return std::llround(share * 10000.0);
}

// Rounds the product half away from zero. Example: 449.00 euros at 1700 points gives 44900 × 1700
// = 76 330 000, plus 5000, divided by 10000 = 7633 cents, 76.33 euros; 50 cents at 100 points is
// exactly half a cent and becomes 1.
Cents partOf(Cents amount, Cents points) {
    const Cents product = amount * points;
    return product >= 0 ? (product + 5000) / 10000 : -((-product + 5000) / 10000);
}

Cents times(Cents amount, double share) {
    return partOf(amount, basisPoints(share));
}

Cents divided(Cents amount, Cents by) {
    return amount >= 0 ? (2 * amount + by) / (2 * by) : -((-2 * amount + by) / (2 * by));
}

// What the steps know of one person beside its row in the result.
struct Person {
    // Age on the estimate's day; empty without a valid birth date, which also keeps the person out
    // of the household.
    std::optional<int> age;
    // Age on the last day of the month, used only for the age-graded asset allowance.
    std::optional<int> monthEndAge;
    bool member = false;
    bool minorChild = false; // a further member under 18
    Cents level = 0;         // the level amount
    // The child supplement, set for levels 3 to 6.
    Cents supplement = 0;
    Cents additional = 0;
    // Level, supplement, additional needs and the per-head housing share; set for members before
    // income is counted.
    Cents need = 0;
};

// Returns the level 1 to 6 of a member, whose age must be known. Applicant and partner get 1
// without a partner at position 1, 2 if both are adults, 1 for an adult beside a minor partner and
// 4 for a minor partner. Further members get 3 from 18, 4 from 14, 5 from 6 and 6 below.
int levelOf(const std::vector<EstimatePerson>& persons, const std::vector<Person>& info, size_t i) {
    const EstimatePerson& e = persons[i];
    const int age = *info[i].age;
    if (e.type == Applicant || e.type == Partner) {
        const bool couple = persons.size() >= 2 && persons[1].type == Partner;
        if (!couple) return 1;
        const size_t other = i == 0 ? 1 : 0;
        // An unknown age of the other partner counts as of age; the result is incomplete anyway.
        const bool otherOfAge = !info[other].age || *info[other].age >= 18;
        if (age >= 18) return otherOfAge ? 2 : 1;
        return 4;
    }
    if (age >= 18) return 3;
    if (age >= 14) return 4;
    if (age >= 6) return 5;
    return 6;
}

// The monthly share of a premium paid at the interval of its first set flag.
Cents monthlyPremium(const Premium& premium, const ParameterSet& p) {
    // The divisor is rounded to a whole number. Example: 120.00 euros with a flag whose divisor is
    // 12 gives 12000 / 12 = 1000 cents; with no flag set the amount already counts as monthly.
    for (size_t i = 0; i < premium.interval.size(); ++i)
        if (premium.interval[i]) return divided(cents(premium.amount), std::llround(p.premiumDivisors[i]));
    return cents(premium.amount);
}

Cents maintenanceAdvance(int age, const CurrentRules& c) {
    // The age groups of § 2 (1) UVG.
    return cents(c.maintenanceAdvance[age < 6 ? 0 : age < 12 ? 1 : 2]);
}

Cents ageAllowance(int age, const CurrentRules& c) {
    // The first entry whose bound exceeds the age, or that has no bound, wins, so entries must
    // rise by bound with an unbounded one last; an age past every bound gets 0.
    for (const AgeAllowance& a : c.ageAllowances)
        if (!a.belowAge || age < *a.belowAge) return cents(a.amount);
    return 0;
}

} // namespace

EstimateResult ComputeCurrentEstimate(const EstimateInput& in, const ParameterSet& p) {
    const CurrentRules& c = p.current;
    EstimateResult out;
    out.law = Law{true, p.validFrom, p.benefitName, p.label()};
    QStringList problems;
    // No return here: the steps below run over no persons and yield a result of zeros marked
    // incomplete.
    if (in.persons.empty())
        problems << QStringLiteral("Der Antrag enthält keine Person; es kann kein Bedarf ermittelt werden.");

    // Last day of the day's month, for the age at month end.
    const QDate monthEnd(in.day.year(), in.day.month(), in.day.daysInMonth());
    std::vector<Person> info(in.persons.size());
    for (size_t i = 0; i < in.persons.size(); ++i) {
        const EstimatePerson& e = in.persons[i];
        Person& x = info[i];
        if (e.birthDate.isValid()) {
            x.age = AgeInYears(e.birthDate, in.day);
            x.monthEndAge = AgeInYears(e.birthDate, monthEnd);
        } else {
            // The person stays out of the household, since membership below needs a known age.
            problems << QStringLiteral("Geburtsdatum fehlt oder ist fehlerhaft von: %1").arg(e.name());
        }
        // A further person of 25 or more forms a household of its own.
        x.member = x.age && (e.type != FurtherPerson || *x.age < 25);
        x.minorChild = x.member && e.type == FurtherPerson && *x.age < 18;
    }
    // Members under 18 other than applicant and partner; their number raises the earnings upper
    // limit and decides the single-parent need.
    const auto minorChildren = std::count_if(info.begin(), info.end(), [](const Person& x) { return x.minorChild; });
    // Only position 1 is checked for a partner, the same test as in levelOf.
    const bool couple = in.persons.size() >= 2 && in.persons[1].type == Partner;

    // Standard needs
    Cents ratesTotal = 0;
    for (size_t i = 0; i < in.persons.size(); ++i) {
        const EstimatePerson& e = in.persons[i];
        Person& x = info[i];
        PersonRate row;
        row.ident = e.ident;
        row.name = e.name();
        row.birthDate = e.birthDate;
        row.age = x.age;
        row.type = e.type;
        row.member = x.member;
        // Non-members keep a row without level or rate, so out.persons has one row per input
        // person at the same index, which later steps rely on.
        if (x.member) {
            const int level = levelOf(in.persons, info, i);
            row.level = level;
            x.level = cents(c.levelAmounts[level - 1]);
            // Levels 3 to 6 carry the child supplement, so a minor partner at level 4 gets it too.
            if (level >= 3) x.supplement = cents(c.childSupplement);
            row.rate = euros(x.level);
            row.childSupplement = euros(x.supplement);
            ratesTotal += x.level + x.supplement;
        }
        out.persons.push_back(row);
    }

    // Housing: the actual costs, shared per head among everybody in the flat.
    const Living& l = in.living;
    // Everyone in the flat counts: all input persons, members or not, plus the captured number of
    // others, a negative count taken as 0.
    const int n = int(in.persons.size()) + std::max(0, OtherPersonCount(l.personCountText));
    const int m = int(std::count_if(info.begin(), info.end(), [](const Person& x) { return x.member; }));
    const Cents rent = cents(l.owner ? l.ownerInterest : l.rent) + cents(l.otherCosts);
    const Cents heating = cents(l.heatingFlatRate ? l.heatingFlatRateAmount : l.heating);
    // Each head's share is rounded on its own and the household's part is that share times the
    // members, so parts need not add up to the cost: 1000.00 euros among 3 gives 333.33 each,
    // 666.66 for two members and 333.33 for the other.
    const Cents rentShare = n > 0 ? divided(rent, n) : 0;
    const Cents heatingShare = n > 0 ? divided(heating, n) : 0;
    const Cents perHead = rentShare + heatingShare;
    Housing& h = out.housing;
    // The living area falls back to mainBig when mainWohn is 0; the adequate area stays 0, as it
    // is not checked under these rules.
    h.household = {double(m), double(n - m), double(n), l.mainWohn != 0 ? l.mainWohn : l.mainBig, 0};
    h.rent = {euros(rent), euros(rent), euros(rent), euros((n - m) * rentShare), euros(m * rentShare)};
    // No hot-water deduction here, hence the 0 in the sixth figure and a seventh equal to the
    // fifth.
    h.heating = {euros(heating),      euros(heating),      euros(heating), euros((n - m) * heatingShare),
                 euros(m * heatingShare), 0,               euros(m * heatingShare)};
    h.total = euros(m * perHead);

    // Additional needs, each amount rounded on its own, the capped ones at most the level amount.
    const Cents levelOne = cents(c.levelAmounts[0]);
    Cents additionalTotal = 0;
    for (size_t i = 0; i < in.persons.size(); ++i) {
        const EstimatePerson& e = in.persons[i];
        Person& x = info[i];
        if (!x.member) continue;
        AdditionalNeed row;
        row.ident = e.ident;
        row.name = e.name();
        Cents pregnancy = 0, singleParent = 0, disability = 0;
        if (e.pregnant) pregnancy = times(x.level, c.pregnancyShare);
        // Only for the applicant without partner who is flagged as single parent and has a minor
        // child in the household.
        if (e.type == Applicant && !couple && e.singleParent && minorChildren > 0) {
            const auto under = [&](int limit) {
                return std::count_if(info.begin(), info.end(),
                                     [&](const Person& y) { return y.minorChild && *y.age < limit; });
            };
            const auto underSixteen = under(16);
            // The high share applies with a child under 7 or with two or three under 16; the
            // per-child share times all minor children may exceed it, and the maximum caps both.
            // With shares 0.36, 0.12 and 0.60: children of 8 and 10 give max(3600, 2400) = 3600
            // points; five children aged 7 to 15 give max(0, 6000) = 6000.
            Cents share = under(7) > 0 || underSixteen == 2 || underSixteen == 3
                              ? basisPoints(c.singleParentHighShare)
                              : 0;
            share = std::max(share, basisPoints(c.singleParentPerChildShare) * Cents(minorChildren));
            share = std::min(share, basisPoints(c.singleParentMaxShare));
            singleParent = partOf(levelOne, share);
        }
        // From age 15 only; the disability share takes precedence over the mark-G share, so the
        // two never add up.
        if (*x.age >= 15) {
            if (e.disabled)
                disability = times(x.level, c.disabilityShare);
            else if (e.unableToWorkMarkG)
                disability = times(x.level, c.unableToWorkShare);
        }
        // A person without an entry, or an out-of-range index, falls back to diet 0.
        int diet = in.dietByPerson.value(e.ident, 0);
        if (diet < 0 || size_t(diet) >= p.diets.size()) diet = 0;
        const Cents dietAmount = p.diets.empty() ? 0 : times(levelOne, p.diets[diet].share);
        // The cap holds pregnancy, single-parent, disability and diet together to the person's
        // level amount; hot water is added after it and may lift the total above that level.
        const Cents capped = std::min(pregnancy + singleParent + disability + dietAmount, x.level);
        const Cents water =
            l.decentralWarmWater ? times(x.level, c.hotWaterShares[*out.persons[i].level - 1]) : 0;
        x.additional = capped + water;
        row.pregnancy = euros(pregnancy);
        row.singleParent = euros(singleParent);
        row.disability = euros(disability);
        row.dietIndex = diet;
        row.dietText = p.diets.empty() ? QString() : p.diets[diet].text;
        row.diet = euros(dietAmount);
        row.hotWater = euros(water);
        row.total = euros(x.additional);
        additionalTotal += x.additional;
        out.additionalNeeds.push_back(row);
    }
    for (size_t i = 0; i < in.persons.size(); ++i) {
        Person& x = info[i];
        if (!x.member) continue;
        // The member's whole need including its housing share; the further members' income step
        // compares their income with it.
        x.need = x.level + x.supplement + x.additional + perHead;
        out.persons[i].housing = euros(perHead);
        out.persons[i].need = euros(x.need);
    }

    // The supplement after unemployment benefit was abolished on 1 January 2011.
    out.supplement.firstCaption = captions::supplementAbolished();
    // The rows stay 0, as does the result's supplement figure below.
    out.supplement.rows.fill(0);

    // Income: the further members first, since the Kindergeld they do not need goes to a parent.
    struct Figures {
        Cents earned = 0, net = 0, exemption = 0, other = 0, childBenefit = 0, deductions = 0;
        Cents payDeductions = 0, surplus = 0, counted = 0;
        bool covered = false;
    };
    // Figures of non-members stay zero, since income runs only for members.
    std::vector<Figures> figures(in.persons.size());
    const QString recipientIdent = in.childBenefitPerson.trimmed();
    // Falls back to position 0 when no identifier is given or none matches; a matching member at
    // position 1 replaces one at position 0.
    size_t recipient = 0;
    for (size_t i = 0; i < in.persons.size() && i < 2; ++i)
        if (in.persons[i].type != FurtherPerson && info[i].member && !recipientIdent.isEmpty() &&
            in.persons[i].ident.trimmed() == recipientIdent)
            recipient = i;
    Cents surplusTotal = 0;
    // Fills one person's figures; needs a known age, so it runs only for members.
    const auto income = [&](size_t i) {
        const EstimatePerson& e = in.persons[i];
        const Person& x = info[i];
        Figures& f = figures[i];
        const int age = *x.age;
        // Self-employment counts only with a profit; a loss does not reduce pay.
        f.earned = cents(e.pay) + cents(e.furtherPayments) +
                   std::max<Cents>(0, cents(e.selfEmployed) - cents(e.businessExpensesAll));
        f.payDeductions = cents(e.payDeductionsAll);
        f.net = std::max<Cents>(0, f.earned - f.payDeductions);
        // No earnings, no exemption; under 15 a flat child amount; otherwise a base amount plus a
        // share of each band of earnings, the open band ending at the upper limit. Example:
        // 1000.00 earned, base 100.00, bands 100–520 at 0.2 and 520–1000 at 0.3 give 100.00 +
        // 84.00 + 144.00 = 328.00, never more than net earnings.
        if (f.earned == 0) {
            f.exemption = 0;
        } else if (age < 15) {
            f.exemption = std::min(f.net, cents(c.childEarningsFree));
        } else {
            // In training and under 25, where the rules allow it, the minijob limit replaces the
            // base amount and flagged bands are skipped.
            const bool u25 = c.u25Rule && age < 25 && e.inTraining;
            Cents exempt = cents(u25 ? c.minijobLimit : c.baseAllowance);
            const Cents top = cents(e.type != FurtherPerson && minorChildren > 0 ? c.upperLimitWithChild
                                                                                   : c.upperLimit);
            for (const EarnedIncomeBand& b : c.bands) {
                if (u25 && b.notUnderU25) continue;
                const Cents part = std::min(f.earned, b.to ? cents(*b.to) : top) - cents(b.from);
                if (part > 0) exempt += times(part, b.share);
            }
            f.exemption = std::min(f.net, exempt);
        }
        Cents child = cents(e.maintenanceChild);
        // While an advance is paid, a minor's child maintenance counts as at least the advance for
        // its age group.
        if (e.advancePaid && age < 18) child = std::max(child, maintenanceAdvance(age, c));
        f.other = cents(e.pension) + cents(e.otherRegular) + cents(e.maintenanceCash) +
                  cents(e.maintenanceInKind) + cents(e.maintenanceSpouse) + child +
                  cents(CountedBenefit(e, in.day, p)) + (e.type == Applicant ? cents(in.carerMaintenance) : 0);
        if (e.type == FurtherPerson && e.childBenefit) f.childBenefit = cents(c.childBenefit);
        f.deductions = cents(e.otherDeductions);
        // The insurance allowance (from 18) and the monthly premiums are deducted only for a
        // person without earned income.
        if (f.earned == 0)
            f.deductions += (age >= 18 ? cents(c.insuranceAllowance) : 0) +
                            monthlyPremium(e.vehicleInsurance, p) + monthlyPremium(e.pensionProvision, p);
    };
    for (size_t i = 0; i < in.persons.size(); ++i) {
        if (!info[i].member || in.persons[i].type != FurtherPerson) continue;
        income(i);
        Figures& f = figures[i];
        // Child benefit beyond the child's own need is the surplus, at most the child benefit; the
        // rest counts up to the need. Example: need 600.00, other income 500.00, child benefit
        // 250.00: total 750.00, surplus min(250.00, 150.00) = 150.00, counted min(600.00, 600.00)
        // = 600.00.
        const Cents total = std::max<Cents>(0, f.net - f.exemption + f.other + f.childBenefit - f.deductions);
        f.covered = total >= info[i].need;
        f.surplus = std::min(f.childBenefit, std::max<Cents>(0, total - info[i].need));
        f.counted = std::min(total - f.surplus, info[i].need);
        surplusTotal += f.surplus;
    }
    for (size_t i = 0; i < in.persons.size(); ++i) {
        if (!info[i].member || in.persons[i].type == FurtherPerson) continue;
        income(i);
        Figures& f = figures[i];
        // Only the recipient gets the further members' summed surplus, which is why their loop
        // must run first.
        const Cents received = i == recipient ? surplusTotal : 0;
        f.counted = std::max<Cents>(0, f.net - f.exemption + f.other + received - f.deductions);
    }
    IncomeRow incomeTotal;
    incomeTotal.name = QStringLiteral("Gesamt");
    Cents countedIncome = 0;
    // One row for each input person, then a total row.
    for (size_t i = 0; i < in.persons.size(); ++i) {
        const Figures& f = figures[i];
        const bool furtherPerson = in.persons[i].type == FurtherPerson;
        const Cents received = info[i].member && !furtherPerson && i == recipient ? surplusTotal : 0;
        IncomeRow row;
        row.name = in.persons[i].name();
        // The surplus moves in the shown income: taken from the child's row and added to the
        // recipient's.
        row.income = euros(f.earned + f.other + f.childBenefit - f.surplus + received);
        row.deductions = euros(f.payDeductions + f.deductions);
        row.exemption = euros(f.exemption);
        row.counted = euros(f.counted);
        row.needCovered = f.covered;
        row.childBenefit = euros(f.childBenefit);
        row.childBenefitSurplus = euros(furtherPerson ? f.surplus : received);
        incomeTotal.income += row.income;
        incomeTotal.deductions += row.deductions;
        incomeTotal.exemption += row.exemption;
        incomeTotal.childBenefit += row.childBenefit;
        countedIncome += f.counted;
        out.income.push_back(row);
    }
    // Total counted income is summed in cents, not from the rounded row values.
    incomeTotal.counted = euros(countedIncome);
    out.income.push_back(incomeTotal);

    // Assets of all members are pooled against the sum of their allowances.
    Cents value = 0, exempt = 0, allowance = 0;
    AssetRow assetTotal;
    assetTotal.name = QStringLiteral("Gesamt");
    for (size_t i = 0; i < in.persons.size(); ++i) {
        const EstimatePerson& e = in.persons[i];
        const Person& x = info[i];
        AssetRow row;
        row.name = e.name();
        if (x.member) {
            Cents v = 0;
            // Other assets are added only to the applicant.
            for (double item : {e.currentAccounts, e.cash, e.savingsBooks, e.securities, e.buildingSavings,
                                e.land, e.builtLand, e.insuranceAll, e.vehicles,
                                e.type == Applicant ? in.otherAssets : 0.0})
                v += cents(item);
            Cents free = cents(e.insuranceRiester) + cents(e.insuranceProvision) + cents(e.ownHome);
            // From 15 and able to work, the most valuable vehicle is exempt up to the vehicle
            // limit; other vehicles are not.
            if (*x.age >= 15 && !e.unableToWork && !e.vehicleValues.empty())
                free += std::min(cents(*std::max_element(e.vehicleValues.begin(), e.vehicleValues.end())),
                                 cents(p.vehicleExemptUpTo));
            // In the grace period there is a fixed allowance for the applicant and another for
            // each other member, partner included; otherwise an allowance by age at month end.
            const Cents own = c.gracePeriod ? cents(e.type == Applicant ? c.applicantAllowance
                                                                         : c.furtherMemberAllowance)
                                            : ageAllowance(*x.monthEndAge, c);
            row.assets = euros(v);
            row.deductions = euros(free);
            row.allowance = euros(own);
            // The row is clamped per person, but the total below pools all members, so rows need
            // not add up to it. Example: 50 000.00 assets against a 40 000.00 allowance, plus a
            // member with no assets and 15 000.00 allowance: rows 10 000.00 and 0, total max(0, −5
            // 000.00) = 0.
            row.counted = euros(std::max<Cents>(0, v - free - own));
            value += v;
            exempt += free;
            allowance += own;
        }
        out.assets.push_back(row);
    }
    assetTotal.assets = euros(value);
    assetTotal.deductions = euros(exempt);
    assetTotal.allowance = euros(allowance);
    const Cents countedAssets = std::max<Cents>(0, value - exempt - allowance);
    assetTotal.counted = euros(countedAssets);
    out.assets.push_back(assetTotal);

    out.ratesTotal = euros(ratesTotal);
    out.additionalNeedsTotal = euros(additionalTotal);
    // Equals the household's share of rent and heating, as in the housing total.
    const Cents housing = m * perHead;
    auto& r = out.result;
    r[ResultStandardRates] = euros(ratesTotal);
    r[ResultAdditionalNeeds] = euros(additionalTotal);
    r[ResultHousing] = euros(housing);
    r[ResultSupplement] = 0;
    r[ResultIncome] = euros(countedIncome);
    r[ResultAssets] = euros(countedAssets);
    // Needs minus counted income and assets, never below 0.
    r[ResultBenefit] =
        euros(std::max<Cents>(0, ratesTotal + additionalTotal + housing - countedIncome - countedAssets));
    out.problems = problems;
    // Any problem leaves the figures computed but marks the result incomplete.
    out.complete = problems.isEmpty();
    return out;
}

} // namespace estimate
