# Builds the Debian package from a build tree into a scratch directory and checks it as Debian
# would: lintian must report no errors, the archive must hold the program, the launcher, the
# icons, the metainfo, the manual page and the copyright where the freedesktop and Debian rules
# put them, its dependencies must have been computed, and the unpacked launcher and metainfo
# must pass the desktop's own validators. Nothing is installed on the machine.
# Usage: cmake -DBUILD_DIR=<build tree> -DSCRATCH=<dir> -DVERSION=<version> -P check_package.cmake
cmake_minimum_required(VERSION 3.25)

set(id io.github.twolink.Twolink)

function(run out)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed (${status}):\n${stdout}${stderr}")
  endif()
  set(${out} "${stdout}" PARENT_SCOPE)
endfunction()

foreach(tool cpack lintian dpkg-deb dpkg-shlibdeps fakeroot desktop-file-validate appstreamcli)
  find_program(found_${tool} ${tool})
  if(NOT found_${tool})
    message(FATAL_ERROR "${tool} not found (scripts/deps.sh test installs it)")
  endif()
endforeach()

file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
run(ignored ${found_cpack} --config "${BUILD_DIR}/CPackConfig.cmake" -B "${SCRATCH}")

run(arch dpkg --print-architecture)
string(STRIP "${arch}" arch)
set(deb "${SCRATCH}/twolink_${VERSION}_${arch}.deb")
file(GLOB debs "${SCRATCH}/*.deb")
if(NOT debs STREQUAL deb)
  message(FATAL_ERROR "Expected exactly ${deb}, found: ${debs}")
endif()

# lintian exits non-zero on an error; its E: lines say which. Its informational tags (-I) tell
# whether the program was built with Debian's hardening flags.
execute_process(COMMAND ${found_lintian} -I --fail-on error --no-tag-display-limit "${deb}"
  RESULT_VARIABLE status OUTPUT_VARIABLE report ERROR_VARIABLE report)
message(STATUS "lintian:\n${report}")
if(NOT status EQUAL 0 OR report MATCHES "(^|\n)E: ")
  message(FATAL_ERROR "lintian reports errors (${status})")
endif()
string(REGEX MATCHALL "hardening-no-[a-z-]+" unhardened "${report}")
if(unhardened)
  message(FATAL_ERROR "The program lacks hardening flags: ${unhardened}")
endif()

run(contents ${found_dpkg-deb} --contents "${deb}")
foreach(path
    usr/bin/twolink
    usr/share/applications/${id}.desktop
    usr/share/icons/hicolor/scalable/apps/${id}.svg
    usr/share/icons/hicolor/128x128/apps/${id}.png
    usr/share/metainfo/${id}.metainfo.xml
    usr/share/man/man1/twolink.1.gz
    usr/share/man/de/man1/twolink.1.gz
    usr/share/bash-completion/completions/twolink
    usr/share/doc/twolink/copyright)
  string(REPLACE "." "\\." pattern "${path}")
  if(NOT contents MATCHES " \\./${pattern}\n")
    message(FATAL_ERROR "The package lacks /${path}:\n${contents}")
  endif()
endforeach()
if(NOT contents MATCHES "-rwxr-xr-x root/root [^\n]* \\./usr/bin/twolink\n")
  message(FATAL_ERROR "/usr/bin/twolink is not an executable owned by root:\n${contents}")
endif()

# dpkg-shlibdeps names the libraries the program links, Qt's among them.
run(depends ${found_dpkg-deb} --field "${deb}" Depends)
foreach(library libc6 libstdc\\+\\+6 libqt6core6 libqt6gui6 libqt6widgets6)
  if(NOT depends MATCHES "(^|, )${library} \\(>= [^)]+\\)")
    message(FATAL_ERROR "Depends lacks ${library}: ${depends}")
  endif()
endforeach()

set(root "${SCRATCH}/root")
run(ignored ${found_dpkg-deb} -x "${deb}" "${root}")
run(ignored ${found_desktop-file-validate} "${root}/usr/share/applications/${id}.desktop")
run(ignored ${found_appstreamcli} validate --no-net "${root}/usr/share/metainfo/${id}.metainfo.xml")
run(ignored ${found_appstreamcli} validate-tree --no-net "${root}/usr")

# The override of lintian's fortify tag hides no build without the flags: the packaged program
# calls the C library's checked functions (fortify) and its stack check (stack protector).
find_program(found_readelf readelf REQUIRED)
run(symbols ${found_readelf} --dyn-syms -W "${root}/usr/bin/twolink")
if(NOT symbols MATCHES " UND __stack_chk_fail@")
  message(FATAL_ERROR "/usr/bin/twolink has no stack protector (-fstack-protector-strong)")
endif()
string(REGEX MATCHALL " UND __[a-z0-9_]+_chk@" fortified "${symbols}")
list(FILTER fortified EXCLUDE REGEX "__stack_chk_")
if(NOT fortified)
  message(FATAL_ERROR "/usr/bin/twolink calls no fortified function (-D_FORTIFY_SOURCE)")
endif()

# The packaged program runs, and is the version packaged.
run(version "${root}/usr/bin/twolink" --version)
if(NOT version STREQUAL "twolink ${VERSION}\n")
  message(FATAL_ERROR "The packaged program reports '${version}', not 'twolink ${VERSION}'")
endif()
