# Installing QuizBell (cmake --install) and its Debian package (cpack -G DEB):
#
#   bin/quizbell, bin/quizbell-scripted                the program, and the same on a virtual clock
#                                                      fed from a script (docs/scripted.md)
#   share/man/man1/quizbell.1.gz, quizbell-scripted.1.gz  their manual pages
#   share/doc/quizbell/                                the manual and the rest of docs/, the README,
#                                                      copyright and changelog.gz
#   share/quizbell/demo/                               the demo quiz
#   share/applications/quizbell.desktop                the desktop entry (runs the demo by default)
#   share/icons/hicolor/{scalable,256x256}/apps/       the icon
#   lib/udev/rules.d/60-quizbell-buzzers.rules         lets the user read the buzzers
include(GNUInstallDirs)

set(QB_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/quizbell)
set(QB_DEMO_DIR ${CMAKE_INSTALL_DATADIR}/quizbell/demo)
# udev reads rules from /usr/lib/udev/rules.d (and /etc/udev/rules.d), so the rule goes there for a
# /usr install; another prefix keeps it under itself, and the manual says where to copy it.
set(QB_UDEV_RULES_DIR lib/udev/rules.d CACHE STRING "Where the buzzers' udev rule is installed, below the prefix")

install(TARGETS quizbell quizbell-scripted RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The manual pages are written by the programs themselves (their hidden --manual-page), from the
# same option table as their --help: a page written by hand would miss the next option. The build
# keeps the plain page (for man -l and the test) and the compressed one it installs.
set(QB_MAN_PAGES)
foreach(program quizbell quizbell-scripted)
  set(page ${PROJECT_BINARY_DIR}/man/${program}.1)
  add_custom_command(OUTPUT ${page} ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND sh -c "\"$1\" --manual-page >\"$2\" && gzip -9n -c \"$2\" >\"$2.gz\"" sh
            $<TARGET_FILE:${program}> ${page}
    DEPENDS ${program}
    COMMENT "Writing the manual page ${program}(1)"
    VERBATIM)
  list(APPEND QB_MAN_PAGES ${page}.gz)
endforeach()
add_custom_target(manual_pages ALL DEPENDS ${QB_MAN_PAGES})
install(FILES ${QB_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${QB_DOC_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${QB_DOC_DIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/demo/ DESTINATION ${QB_DEMO_DIR}
        PATTERN .gitignore EXCLUDE)

# The desktop entry names the demo's installed folder as its working directory: written at install
# time, when the prefix is known (/usr for the package, whatever the build was configured with).
install(CODE "
  set(QB_DEMO_DIR \"\${CMAKE_INSTALL_PREFIX}/${QB_DEMO_DIR}\")
  configure_file(\"${PROJECT_SOURCE_DIR}/packaging/quizbell.desktop.in\"
                 \"${PROJECT_BINARY_DIR}/packaging/quizbell.desktop\" @ONLY)")
install(FILES ${PROJECT_BINARY_DIR}/packaging/quizbell.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/quizbell.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/quizbell.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/60-quizbell-buzzers.rules DESTINATION ${QB_UDEV_RULES_DIR})

# The Debian package's copyright file and changelog, in the places Debian's policy names for them.
set(QB_CHANGELOG_GZ ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${QB_CHANGELOG_GZ}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
  COMMAND sh -c "gzip -9n -c \"$1\" >\"$2\"" sh ${PROJECT_SOURCE_DIR}/packaging/changelog ${QB_CHANGELOG_GZ}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${QB_CHANGELOG_GZ})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${QB_CHANGELOG_GZ} DESTINATION ${QB_DOC_DIR})

# The Debian package. Whoever builds a package to hand on names themselves as its maintainer:
# cmake -DQB_PACKAGE_MAINTAINER="Name <address>". The default is nobody's (a reserved domain).
set(QB_PACKAGE_MAINTAINER "QuizBell packagers <packagers@quizbell.invalid>"
    CACHE STRING "The Debian package's maintainer, as Name <address>")
set(CPACK_PACKAGE_NAME quizbell)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "quiz show buzzer system for up to four contestants")
# The long description below the summary: one string (a list would be joined with semicolons),
# lines under 80 columns, so that apt show prints them as they are.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "QuizBell runs a quiz show on a Linux desktop: contestants buzz in with USB
buzzers, gamepads or the keyboard, the host judges and scores, and pictures
and text screens are shown at every event. A quiz is a folder with a
QUIZBELL.INI file and its media; a demo quiz is included.")
set(CPACK_PACKAGE_CONTACT "${QB_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QB_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Debian's games section is for programs in /usr/games; the program lives in /usr/bin, where the
# manual and the desktop entry find it.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries come from what the program links (dpkg-shlibdeps); the font is read at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "console-data")
include(CPack)
