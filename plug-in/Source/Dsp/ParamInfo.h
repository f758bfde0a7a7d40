#pragma once

namespace Dsp
{
// Describes one filter parameter and maps it between its native range and a 0..1 control value.
class ParamInfo
{
public:
    using Mapping = double (ParamInfo::*)(double) const;

    // Only a design can describe a parameter; asking for one that does not exist throws.
    ParamInfo();
    ParamInfo(int id, const char* label, const char* name, double minValue, double maxValue,
              double defaultValue, Mapping toControl, Mapping toNative);

    int getId() const { return id; }
    const char* getLabel() const { return label; }
    const char* getName() const { return name; }
    double getMin() const { return minValue; }
    double getMax() const { return maxValue; }
    double getDefaultValue() const { return defaultValue; }

    double toControlValue(double nativeValue) const { return (this->*toControl)(nativeValue); }
    double toNativeValue(double controlValue) const { return (this->*toNative)(controlValue); }

    double Real_toControlValue(double nativeValue) const;
    double Real_toNativeValue(double controlValue) const;
    double Int_toControlValue(double nativeValue) const;
    double Int_toNativeValue(double controlValue) const;
    double Log_toControlValue(double nativeValue) const;
    double Log_toNativeValue(double controlValue) const;

private:
    int id;
    const char* label;
    const char* name;
    double minValue;
    double maxValue;
    double defaultValue;
    Mapping toControl;
    Mapping toNative;
};
} // namespace Dsp
