find_package(Qt6 REQUIRED COMPONENTS Widgets)
set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTORCC ON)

# Everything of the window but main(), so the GUI tests drive the real thing.
add_library(murava_shell STATIC
  Application.cpp
  MainWindow.cpp
  MenuMarkStyle.cpp
  CanvasWidget.cpp
  CanvasMouse.cpp
  SwatchWidget.cpp
  StatusBarWidget.cpp
  GlyphLine.cpp
  QtFileUi.cpp
  ImportDialog.cpp
  PainterCommandLine.cpp
  ${PROJECT_SOURCE_DIR}/resources/murava.qrc
)
target_link_libraries(murava_shell PUBLIC murava_files Qt6::Widgets)
murava_warnings(murava_shell)
target_compile_definitions(murava_shell PRIVATE MURAVA_VERSION="${MURAVA_RELEASE}")

add_executable(murava main.cpp)
target_link_libraries(murava PRIVATE murava_shell)
murava_warnings(murava)

install(TARGETS murava RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/resources/murava.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/murava.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
