# The JUCE settings every JUCE target of the project shares: the module, the host-level tests
# and the artwork tool link this, so the editor's targets cannot drift from the module's.
# Definitions only (and JUCE's recommended flags): warning flags stay per source file, since
# an interface target's options would also reach JUCE's own module sources.
add_library(korvane_juce_settings INTERFACE)
target_compile_definitions(korvane_juce_settings INTERFACE
  JUCE_WEB_BROWSER=0
  JUCE_USE_CURL=0
  JUCE_DISPLAY_SPLASH_SCREEN=0
  JUCE_REPORT_APP_USAGE=0
  JUCE_MODAL_LOOPS_PERMITTED=1)
target_link_libraries(korvane_juce_settings INTERFACE juce::juce_recommended_config_flags)
