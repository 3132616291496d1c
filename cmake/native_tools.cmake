# For the browser build: the programs that run while it builds (the font
# table maker, numra's resource tool) come from a build for this machine,
# made under build/web/native, and their outputs are used from there.
include(ExternalProject)

set(VN_NATIVE_DIR ${PROJECT_BINARY_DIR}/native)
set(VN_NATIVE_FONT_TABLE ${VN_NATIVE_DIR}/console/font_table)
set(VN_NATIVE_RESOURCE_DIR ${VN_NATIVE_DIR}/numra/resources)

# Emscripten's toolchain must not reach the machine's build: its compilers
# are found afresh there. Under make, the build shares the jobs of this one.
if(CMAKE_GENERATOR MATCHES "Make")
  set(native_build $(MAKE) font_table numra_resources)
else()
  set(native_build ${CMAKE_COMMAND} --build ${VN_NATIVE_DIR} --target font_table numra_resources)
endif()
ExternalProject_Add(native_tools
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${VN_NATIVE_DIR}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DVN_WERROR=${VN_WERROR} -DVN_BUILD_TESTS=OFF -DVN_BUILD_BENCHMARKS=OFF
    -DVN_FUZZ=OFF
  BUILD_COMMAND ${native_build}
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${VN_NATIVE_FONT_TABLE}
    ${VN_NATIVE_RESOURCE_DIR}/RITMO.KOD ${VN_NATIVE_RESOURCE_DIR}/numra0.sna
    ${VN_NATIVE_RESOURCE_DIR}/numra1.sna ${VN_NATIVE_RESOURCE_DIR}/numra.SPR)
