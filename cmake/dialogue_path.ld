/* The layout of the musl program's code and constants: everything a run of
   the redirected dialogue reads of its image first, within the first 64 KiB
   of its file. The kernel maps the pages of a program's file 16 at a time,
   those of the aligned 64 KiB window around the page asked for, and each
   mapped page costs its start and its exit; with this layout a run maps one
   window where it mapped two. Everything else follows in the usual order.

   Added to the linker's own script (INSERT); an input section no longer
   there matches nothing. Written by `cmake/dialogue_path.py write`;
   `cmake/dialogue_path.py check` names whatever the dialogue reads beyond
   the window. */
SECTIONS
{
  .text.dialogue :
  {
    /* The start files and the C library: the start-up, the calls the
       dialogue makes, the exit. */
    *crt1.o(.text)
    *crt1.o(.text._start_c)
    *crtbeginT.o(.text)
    *libc.a:__libc_start_main.lo(.text.__init_libc)
    *libc.a:__libc_start_main.lo(.text.libc_start_init)
    *libc.a:__libc_start_main.lo(.text.libc_start_main_stage2)
    *libc.a:__libc_start_main.lo(.text.__libc_start_main)
    *libc.a:syscall_ret.lo(.text.__syscall_ret)
    *libc.a:sigaction.lo(.text.__libc_sigaction)
    *libc.a:sigaction.lo(.text.__sigaction)
    *libc.a:signal.lo(.text.signal)
    *libc.a:memchr.lo(.text.memchr)
    *libc.a:memcpy.lo(.text)
    *libc.a:__syscall_cp.lo(.text.sccp)
    *libc.a:__syscall_cp.lo(.text.__syscall_cp)
    *libc.a:_exit.lo(.text._exit)
    *libc.a:read.lo(.text.read)
    *libc.a:__init_tls.lo(.text.__copy_tls)
    *libc.a:__init_tls.lo(.text.static_init_tls)
    *libc.a:__stack_chk_fail.lo(.text.__init_ssp)
    *libc.a:_Exit.lo(.text._Exit)
    *libc.a:__set_thread_area.lo(.text)
    /* The program's own functions and named constants on the dialogue's
       path. */
    *(.text.startup.main*)
    *(.text._ZN2rt13process_entryERN8platform12os_interfaceEPFvvEPFivE*)
    *(.text._ZN2rt12_GLOBAL__N_111end_processEi*)
    *(.text._ZN2rt25create_exit_handler_tableEv*)
    *(.text._ZN2rt21register_exit_handlerEPFvvE*)
    *(.text._ZN2rt16exit_with_statusEi*)
    *(.text._ZN2rt15process_globalsEv*)
    *(.text._ZN2rt19is_character_deviceEi*)
    *(.text._ZN2rt21initialise_fp_packageEv*)
    *(.text._ZN2rt15clear_fp_statusEv*)
    *(.text._ZN2rt16install_fp_trapsEv*)
    *(.text._ZN2rt12store_singleEdRf*)
    *(.text._ZN2rt28deliver_pending_fp_exceptionEv*)
    *(.text._ZN3app17read_command_lineEiPKPKc*)
    *(.text._ZN3app11alan_hesabiEv*)
    *(.text._ZN3app18degrees_to_radiansERKf*)
    *(.text._ZN3app13triangle_areaERKfS1_S1_Rf*)
    *(.text._ZN3app19print_triangle_areaERKiRKf*)
    *(.text._ZN4rtio19close_units_at_exitEv*)
    *(.text._ZN4rtio18runtime_initialiseEv*)
    *(.text._ZN4rtio21console_output_recordEv*)
    *(.text._ZN4rtio20first_console_recordEv*)
    *(.text._ZN4rtio16begin_list_writeEi*)
    *(.text._ZN4rtio19write_integer4_itemEi*)
    *(.text._ZN4rtio15write_text_itemEPKci*)
    *(.text._ZN4rtio16write_real4_itemEf*)
    *(.text._ZN4rtio14end_list_writeEv*)
    *(.text._ZN4rtio15begin_list_readEi*)
    *(.text._ZN4rtio15read_real4_itemEPf*)
    *(.text._ZN4rtio13end_list_readEv*)
    *(.text._ZN4rtio12scan_globalsEv*)
    *(.text._ZN4rtio15reset_list_scanEv*)
    *(.text._ZN4rtio15scan_list_valueEPf*)
    *(.text._ZN4rtio17end_output_recordERNS_11unit_recordEi*)
    *(.text._ZN4rtio19refill_input_recordERNS_11unit_recordE*)
    *(.text._ZN4rtio22give_back_unused_inputERKNS_11unit_recordE*)
    *(.text._ZN4rtio17open_input_recordERNS_11unit_recordE*)
    *(.text._ZN4rtio16end_input_recordERNS_11unit_recordE*)
    *(.text._ZN4rtio23input_transport_globalsEv*)
    *(.text._ZN4rtio15pause_statementEiPKc*)
    *(.text._ZN4edit12_GLOBAL__N_118write_shown_digitsEjiPc*)
    *(.text._ZN4edit18edit_integer_valueEiRKNS_15edit_descriptorEPc*)
    *(.text._ZN4edit15edit_real_valueEfRKNS_15edit_descriptorEPc*)
    *(.text._ZN4edit15decimal_to_realEPKcm*)
    *(.text._ZN4edit13binary32_sineEf*)
    *(.text._ZN8platform6use_osERNS_12os_interfaceE*)
    *(.text._ZN8platform12_GLOBAL__N_115posix_interface15os_version_infoEv*)
    *(.text._ZN8platform12_GLOBAL__N_115posix_interface12exit_processEi*)
    *(.text._ZN8platform12_GLOBAL__N_115posix_interface7kind_ofEi*)
    *(.text._ZN8platform12_GLOBAL__N_115posix_interface15prepare_processEv*)
    *(.text._ZN8platform12_GLOBAL__N_115posix_interface4readEiPvm*)
    *(.text._ZN8platform12_GLOBAL__N_115posix_interface5writeEiPKvm*)
    *(.text._ZN8platform8posix_osEv*)
    *(.text._ZN8platform16posix_input_copy6forgetEv*)
    *(.text._ZN8platform16posix_input_copy9take_usedEv*)
    *(.rodata._ZN3app12_GLOBAL__N_1L13pause_messageE*)
    *(.rodata._ZN3app12_GLOBAL__N_1L12angle_promptE*)
    *(.rodata._ZN3app12_GLOBAL__N_1L13second_promptE*)
    *(.rodata._ZN3app12_GLOBAL__N_1L12first_promptE*)
    *(.rodata._ZN3app12_GLOBAL__N_1L11banner_rowsE*)
    *(.rodata._ZN3app12_GLOBAL__N_1L10area_labelE*)
    *(.rodata._ZTVN8platform12_GLOBAL__N_115posix_interfaceE*)
    *(.rodata._ZN4edit10sine_table17pi_over_512_partsE*)
    *(.rodata._ZN4rtio15scan_list_valueEPf*)
    *(.rodata._ZN4edit20list_real_descriptorE*)
    *(.rodata._ZN4edit23list_integer_descriptorE*)
    *(.rodata._ZN4edit11digit_pairsE*)
    *(.rodata._ZN4edit16binary32_decadesE*)
    *(.text._ZN4rtio12_GLOBAL__N_111place_valueERNS_15statement_stateEhPKci*)
    /* The literal pools and the texts, which the linker merges across
       files (a few hundred bytes of them not on the path). */
    *libalan_*.a:*(.rodata.cst* .rodata.str1.* .rodata.*.str1.*)
    *.ltrans.o(.rodata.cst* .rodata.str1.* .rodata.*.str1.*)
    *libc.a:*(.rodata.str1.* .rodata.*.str1.*)
    /* The tables of the sine and the conversions, of which a run reads a
       few entries. */
    *(.rodata._ZN4edit10sine_table10sine_stepsE)
    *(.rodata._ZN4edit18power_of_ten_tableE)
  }
}
INSERT BEFORE .init;
