#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace estimate {

// A step of a banded rule. A band applies to a value below `below` (exclusive) or up to `upTo`
// (inclusive); the last band of a list has neither bound and takes everything above.
struct Band {
    std::optional<double> below;
    std::optional<double> upTo;
    bool contains(double value) const;
};

// The couple rule: the rates of applicant and partner by whether each of them is of age.
struct CoupleRate {
    bool applicantOfAge = false;
    bool partnerOfAge = false;
    double applicantRate = 0;
    double partnerRate = 0;
};

struct RateBand {
    Band band; // by age in years
    double rate = 0;
};

struct ShareBand {
    Band band; // by age in years
    double share = 0;
};

struct ChildCountShare {
    int fromChildren = 0;
    double share = 0;
};

// A diet with costly nutrition: a fixed amount (rules of 2007) or a share of standard need level 1.
struct Diet {
    QString text;
    double amount = 0;
    double share = 0;
};

// Adequate living area by household size: a table for the small households, then base + perPerson * n.
struct AreaRule {
    std::vector<double> bySize; // index 0 = one person
    double perPerson = 0;
    double base = 0;
};

// Income exemption: a band either passes the value through (`passThrough`) or gives
// base + share * (x - shareFrom).
struct ExemptionBand {
    Band band;
    bool passThrough = false;
    double base = 0;
    double share = 0;
    double shareFrom = 0;
};

// Asset allowance of an adult: perYear * age, clamped; `bornBefore` selects the older generation.
struct AllowanceRule {
    std::optional<QDate> bornBefore;
    double perYear = 0;
    double minimum = 0;
    double maximum = 0;
};

// A band of earned income above `from` and up to `to` (the last band: up to the upper limit).
struct EarnedIncomeBand {
    double from = 0;
    std::optional<double> to;
    double share = 0;
    bool notUnderU25 = false; // left out for pupils, trainees and volunteers under 25
};

// An asset allowance by the month-end age: below `belowAge` (the last entry: every age).
struct AgeAllowance {
    std::optional<int> belowAge;
    double amount = 0;
};

enum class RuleKind { Rules2007, Rules2023 };
constexpr int LevelCount = 6;

// The figures of the rules in force since 2023 (the rules of kind "2023"); empty in a set of 2007.
struct CurrentRules {
    std::array<double, LevelCount> levelAmounts{}; // Regelbedarfsstufe 1 to 6
    double childSupplement = 0;                    // Kindersofortzuschlag per member at level 3 to 6

    double pregnancyShare = 0;
    double singleParentHighShare = 0;
    double singleParentPerChildShare = 0;
    double singleParentMaxShare = 0;
    double disabilityShare = 0;
    double unableToWorkShare = 0; // mark G, not beside the disability share
    std::array<double, LevelCount> hotWaterShares{};

    double baseAllowance = 0;
    double minijobLimit = 0;
    bool u25Rule = false;
    std::vector<EarnedIncomeBand> bands;
    double upperLimit = 0;
    double upperLimitWithChild = 0;
    double childEarningsFree = 0; // earned income of a child under 15 not counted up to this
    double insuranceAllowance = 0;
    double childBenefit = 0;
    std::array<double, 3> maintenanceAdvance{}; // ages 0-5, 6-11, 12-17

    bool gracePeriod = true; // assets: the grace period of a first application, else allowances by age
    double applicantAllowance = 0;
    double furtherMemberAllowance = 0;
    std::vector<AgeAllowance> ageAllowances;
};

constexpr int RentLevelCount = 6;
constexpr int RentTableSizes = 5;

// Every figure the estimate uses, valid from one day on.
struct ParameterSet {
    QDate validFrom;
    RuleKind kind = RuleKind::Rules2007;
    QString benefitName; // "Arbeitslosengeld II", "Bürgergeld", "Grundsicherungsgeld"
    CurrentRules current;

    // "Bürgergeld, Stand 01.07.2023": how the result names the law it applies.
    QString label() const;

    // Standard rates
    int ageOfMajority = 18;
    double singleRate = 0;
    std::vector<CoupleRate> coupleRates;
    std::vector<RateBand> furtherPersonRates;

    // Additional needs
    double pregnancyShare = 0;
    double disabilityShare = 0;
    std::vector<ShareBand> singleParentOneChild;
    double twoChildrenHighShare = 0;
    int twoChildrenOlderBelow = 0;
    int twoChildrenYoungerBelow = 0;
    double twoChildrenLowShare = 0;
    std::vector<ChildCountShare> singleParentMoreChildren; // ascending by fromChildren
    std::vector<Diet> diets;                               // index 0 is "none"

    // Housing
    std::array<std::array<double, RentLevelCount>, RentTableSizes> rentCeilings{};
    std::array<double, RentLevelCount> rentCeilingFurtherPerson{};
    int areaMaxPersons = 0;
    AreaRule areaRented;
    AreaRule areaOwnerFlat;
    AreaRule areaOwnerHouse;
    double heatingPerSquareMetre = 0;
    double warmWaterShare = 0;

    // Temporary supplement after unemployment benefit
    double weeksPerMonth = 0;
    double daysPerMonth = 0;
    double supplementShare = 0;
    double supplementPerChild = 0;
    double supplementMaxCouple = 0;
    double supplementMaxSingle = 0;
    double supplementSecondYearShare = 0;

    // Income
    std::array<double, 4> premiumDivisors{}; // monthly, quarterly, half-yearly, yearly
    double riesterDeduction = 0;
    std::vector<ExemptionBand> incomeExemption;

    // Assets
    double necessaryPurchases = 0;
    double minorAllowance = 0;
    std::vector<AllowanceRule> adultAllowance; // first matching rule wins
    double pensionPoolPerYear = 0;
    double pensionPoolMaximum = 0;
    double vehicleExemptUpTo = 0;
};

// The dated sets of the parameter file, oldest first.
class EstimateParameters {
public:
    // Reads Daten/Default/Leistungsparameter.json (or any file of that form). On failure returns
    // nothing and sets `error` to a German message naming the file and the fault.
    static std::optional<EstimateParameters> load(const QString& path, QString* error);
    static std::optional<EstimateParameters> fromJson(const QByteArray& json, const QString& source,
                                                      QString* error);

    // The set of `kind` in force on `day`: the latest one of that kind valid from that day or earlier;
    // null when none is.
    const ParameterSet* setFor(const QDate& day, RuleKind kind) const;
    // The German message for a day that no set of `kind` covers.
    QString noSetMessage(const QDate& day, RuleKind kind) const;

    const std::vector<ParameterSet>& sets() const { return m_sets; }

private:
    QString m_source;
    std::vector<ParameterSet> m_sets;
};

// The file's place inside the program folder.
inline const char* parameterFileName() {
    return "Daten/Default/Leistungsparameter.json";
}

} // namespace estimate
